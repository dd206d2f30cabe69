#pragma once

/// True only while the communicator decodes a refused buffer a second time to list its faults:
/// the core may then keep malformed SDP lines, so that the answer can name them.
///
/// It lives with the parser's callbacks (SipIndications.cpp), which the core refers to weakly: the
/// communicator's use of it is what brings them into a program linked from the static rooms.
extern bool bGetMalformedMessage;
