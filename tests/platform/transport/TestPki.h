#pragma once

#include <string>
#include <vector>

namespace transport_test {

/// Certificates that a test makes for itself, written as PEM files into a folder of its own that
/// goes with the object: a CA, and certificates that it or a second, unknown CA signs.
class TestPki
{
public:
    TestPki();
    ~TestPki();
    TestPki(TestPki const&) = delete;
    TestPki& operator=(TestPki const&) = delete;

    struct Issued
    {
        std::string certificate;
        std::string key;
    };
    /// A certificate for the names (DNS names, or IP addresses), signed by the CA or, with
    /// `unknownCa`, by a CA that no trust store holds.
    Issued issue(std::string const& label, std::vector<std::string> const& names, bool unknownCa = false);

    /// The CA certificate as a file, and a folder that holds it.
    std::string const& caFile() const { return m_caFile; }
    std::string const& caFolder() const { return m_caFolder; }
    std::string const& folder() const { return m_folder; }

private:
    struct Authority;
    std::string m_folder;
    std::string m_caFile;
    std::string m_caFolder;
    Authority* m_known;
    Authority* m_unknown;
};

} // namespace transport_test
