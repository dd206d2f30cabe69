// The shared library is made of the rooms linked whole; this file only gives it a source.
