#pragma once

// The torture messages of RFC 4475 kept with the tests, in tests/data/rfc4475 (INDEX.tsv gives
// each file's section and class). In mpart01.dat and novelsc.dat the agent, certificate and
// scheme names are neutral ones of the same shape; what each message tests is unchanged.

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace torture_messages {

/// The well-formed messages (section 3.1.1).
inline constexpr char const* valid[] = {"wsinv.dat",   "intmeth.dat",    "esc01.dat",   "escnull.dat",
                                        "esc02.dat",   "lwsdisp.dat",    "longreq.dat", "dblreq.dat",
                                        "semiuri.dat", "transports.dat", "mpart01.dat", "unreason.dat",
                                        "noreason.dat"};

/// The name of a test of one file: the file's name without ".dat".
inline std::string testName(::testing::TestParamInfo<char const*> const& info)
{
    std::string const file = info.param;
    return file.substr(0, file.find('.'));
}

/// The bytes of the file, none when it cannot be read.
inline std::optional<std::string> torture(std::string const& file)
{
    std::ifstream in(std::string(SIP_TEST_DATA) + "/rfc4475/" + file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    std::string result = text.str();
    // This file lacks the blank line that ends its headers.
    if (file == "baddn.dat")
        result += "\r\n";
    return result;
}

} // namespace torture_messages
