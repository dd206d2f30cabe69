#pragma once

/// A random number from 0 to 2^31 - 1, from the system's cryptographic generator.
long BrvRandom();
