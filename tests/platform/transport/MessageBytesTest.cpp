// The bytes of a connection travel in a Tcl object: NUL and high bytes stay as they came, whatever
// form the receiver left the object in.

#include <sip/platform/transport/MessageBytes.h>

#include <gtest/gtest.h>

#include <tcl.h>

#include <string>

namespace {

using sip::transport::appendMessageBytes;
using sip::transport::messageBytes;

std::string const held("INVITE\0\xff\xc0\x80", 10);
std::string const more("\r\n\0\xfe", 4);

TEST(MessageBytes, AppendsRawBytesToAStringAndToAByteArray)
{
    struct Case
    {
        char const* form;
        Tcl_Obj* object;
    };
    for (Case const c :
         {Case{"string", Tcl_NewStringObj(held.data(), static_cast<int>(held.size()))},
          Case{"byte array", Tcl_NewByteArrayObj(reinterpret_cast<unsigned char const*>(held.data()),
                                                 static_cast<int>(held.size()))}}) {
        SCOPED_TRACE(c.form);
        Tcl_IncrRefCount(c.object);
        appendMessageBytes(c.object, more);
        appendMessageBytes(c.object, more);
        EXPECT_EQ(messageBytes(c.object), held + more + more);
        Tcl_DecrRefCount(c.object);
    }
}

} // namespace
