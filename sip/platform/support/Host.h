#pragma once

#include <string_view>

/// What the stack knows of its host: its name, its own addresses, the MTU of its links, and
/// whether a text is an address literal.
///
/// The addresses are found once among the host's interfaces, without asking DNS; the host sets
/// them when it knows better (or when they change). Texts returned stay valid until the next set.

/// The host's name; "" when it has none.
char const* get_host_name();
/// The host's IPv4 address: the one set, else that of the first interface that is up and not a
/// loopback, else "127.0.0.1".
char const* get_host_address();
/// The host's IPv6 address: the one set, else the first global address of an interface that is up,
/// else "".
char const* get_host_address_v6();
/// Sets the host's IPv4 address; null or "" returns to the discovered one.
void set_host_address(char const* address);
/// Sets the host's IPv6 address; null or "" returns to the discovered one.
void set_host_address_v6(char const* address);

/// 1 when the text is an IPv4 literal (dotted quad), else 0; null gives 0.
int isipv4(char const* text);
/// Reads a dotted quad exactly as inet_pton(AF_INET) does (four decimal parts of 0 to 255, no
/// leading zero), into four bytes in network order. False, leaving them as they were, otherwise.
bool readIpv4(std::string_view text, unsigned char (&address)[4]);
/// 1 when the text is an IPv6 literal, bare ("::1") or in brackets ("[::1]"), else 0; null gives 0.
int isipv6(char const* text);
/// 1 when the two texts name the same host: as address literals, the same address read as a
/// number (an IPv6 one with or without brackets, "[::1]" and "0:0::1" alike); otherwise the
/// same text without regard to case. Else 0; a null text gives 0.
int same_host(char const* a, char const* b);

/// The MTU of the host's links: 1500 unless set.
int get_mtu();
/// Sets the MTU; a value of 0 or less returns to 1500.
void set_mtu(int mtu);
