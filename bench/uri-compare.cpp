// uri-compare COUNT: COUNT times reads two SIP URIs from text, compares them by the rules of RFC 3261,
// 19.1.4, forms their canonical form and writes one back as text: what a proxy does for each
// Request-URI and Route it checks. Counted with callgrind as the difference between two COUNTs.

#include <sip/stack/CSipAddrSpec.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s COUNT\n", argv[0]);
        return 2;
    }
    unsigned long seen = 0;
    CBrvStr canonical;
    CBrvStr text;
    for (long i = 0, count = std::atol(argv[1]); i < count; ++i) {
        CSipAddrSpec const request("sip:%61lice@atlanta.com:5060;transport=TCP;lr");
        CSipAddrSpec const route("sip:alice@AtLanTa.CoM;Transport=tcp;maddr=10.0.0.1");
        seen += request == route;
        seen += request.getCanonicalForm(canonical) == 0;
        seen += route.getAddrSpecAsString(text, 0) == 0;
    }
    std::printf("%lu %s %s\n", seen, canonical.chars(), text.chars());
    return 0;
}
