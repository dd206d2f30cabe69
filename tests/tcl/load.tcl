# Loads the library into a plain interpreter and checks the package it announces.
lassign $argv library expected
load $library Sip
set version [package present sip]
if {$version ne $expected} {
    puts stderr "package sip is $version, expected $expected"
    exit 1
}
puts "package sip $version"
