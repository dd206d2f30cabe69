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

// A peer that sends a large message in small pieces must not make the stack copy all it holds
// again for every piece: the object's bytes move only when its room doubles.
TEST(MessageBytes, ManySmallPiecesAfterMuchHeldMoveTheBytesOnlyAFewTimes)
{
    std::string const much(900 * 1000, 'x');
    Tcl_Obj* object = sip::transport::newMessageObject(much);
    int moves = 0;
    char const* at = messageBytes(object).data();
    for (int piece = 0; piece < 2000; ++piece) {
        appendMessageBytes(object, "y");
        if (messageBytes(object).data() != at)
            ++moves;
        at = messageBytes(object).data();
    }
    EXPECT_EQ(messageBytes(object).size(), much.size() + 2000);
    EXPECT_LE(moves, 2);
    Tcl_DecrRefCount(object);
}

} // namespace
