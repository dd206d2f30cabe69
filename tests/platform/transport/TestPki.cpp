#include "TestPki.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <arpa/inet.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace transport_test {

namespace {
EVP_PKEY* newKey()
{
    return EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
}

void addExtension(X509* certificate, X509* issuer, int nid, char const* value)
{
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    X509_add_ext(certificate, extension, -1);
    X509_EXTENSION_free(extension);
}

X509* newCertificate(char const* commonName, EVP_PKEY* key, X509* issuer, EVP_PKEY* issuerKey, long serial)
{
    X509* certificate = X509_new();
    X509_set_version(certificate, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), serial);
    X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate), 86400);
    X509_set_pubkey(certificate, key);
    X509_NAME* name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<unsigned char const*>(commonName),
                               -1, -1, 0);
    X509_set_issuer_name(certificate, issuer ? X509_get_subject_name(issuer) : name);
    if (!issuer) {
        addExtension(certificate, certificate, NID_basic_constraints, "critical,CA:TRUE");
        addExtension(certificate, certificate, NID_key_usage, "critical,keyCertSign,cRLSign");
    }
    (void)issuerKey;
    return certificate;
}

void write(std::string const& path, X509* certificate)
{
    FILE* file = std::fopen(path.c_str(), "w");
    PEM_write_X509(file, certificate);
    std::fclose(file);
}

void write(std::string const& path, EVP_PKEY* key)
{
    FILE* file = std::fopen(path.c_str(), "w");
    PEM_write_PrivateKey(file, key, nullptr, nullptr, 0, nullptr, nullptr);
    std::fclose(file);
}

bool isAddress(std::string const& name)
{
    unsigned char buffer[16];
    return inet_pton(AF_INET, name.c_str(), buffer) == 1 || inet_pton(AF_INET6, name.c_str(), buffer) == 1;
}
} // namespace

struct TestPki::Authority
{
    EVP_PKEY* key;
    X509* certificate;
    long serial = 1;

    explicit Authority(char const* name)
        : key(newKey()), certificate(newCertificate(name, key, nullptr, nullptr, 1))
    {
        X509_sign(certificate, key, EVP_sha256());
    }
    ~Authority()
    {
        X509_free(certificate);
        EVP_PKEY_free(key);
    }
};

TestPki::TestPki()
{
    char pattern[] = "/tmp/sip-transport-pki-XXXXXX";
    m_folder = mkdtemp(pattern);
    m_known = new Authority("Test CA");
    m_unknown = new Authority("Unknown CA");
    m_caFile = m_folder + "/ca.pem";
    write(m_caFile, m_known->certificate);
    m_caFolder = m_folder + "/truststore";
    mkdir(m_caFolder.c_str(), 0700);
    write(m_caFolder + "/test-ca.pem", m_known->certificate);
}

TestPki::~TestPki()
{
    delete m_known;
    delete m_unknown;
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
}

TestPki::Issued TestPki::issue(std::string const& label, std::vector<std::string> const& names,
                               bool unknownCa)
{
    Authority& authority = unknownCa ? *m_unknown : *m_known;
    EVP_PKEY* key = newKey();
    X509* certificate = newCertificate(names.empty() ? label.c_str() : names.front().c_str(), key,
                                       authority.certificate, authority.key, ++authority.serial);
    std::string alternatives;
    for (auto const& name : names)
        alternatives +=
            (alternatives.empty() ? "" : ",") + std::string(isAddress(name) ? "IP:" : "DNS:") + name;
    if (!alternatives.empty())
        addExtension(certificate, authority.certificate, NID_subject_alt_name, alternatives.c_str());
    X509_sign(certificate, authority.key, EVP_sha256());
    Issued issued{m_folder + "/" + label + ".pem", m_folder + "/" + label + ".key"};
    write(issued.certificate, certificate);
    write(issued.key, key);
    X509_free(certificate);
    EVP_PKEY_free(key);
    return issued;
}

} // namespace transport_test
