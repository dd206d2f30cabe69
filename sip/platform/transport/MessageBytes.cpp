#include <sip/platform/transport/MessageBytes.h>

#include <tcl.h>

#include <string>

namespace sip::transport {

namespace {

bool isByteArray(Tcl_Obj const* message)
{
    static Tcl_ObjType const* const byteArray = Tcl_GetObjType("bytearray");
    return message->typePtr == byteArray;
}

} // namespace

std::string_view messageBytes(Tcl_Obj* message)
{
    if (!message)
        return {};
    int length = 0;
    // A byte array's string form is UTF-8, in which NUL and high bytes take two bytes each.
    if (isByteArray(message)) {
        unsigned char* bytes = Tcl_GetByteArrayFromObj(message, &length);
        return {reinterpret_cast<char const*>(bytes), static_cast<std::size_t>(length)};
    }
    char const* text = Tcl_GetStringFromObj(message, &length);
    return {text, static_cast<std::size_t>(length)};
}

Tcl_Obj* newMessageObject(std::string_view bytes)
{
    Tcl_Obj* object = Tcl_NewStringObj(bytes.data(), static_cast<int>(bytes.size()));
    Tcl_IncrRefCount(object);
    return object;
}

void appendMessageBytes(Tcl_Obj* message, std::string_view bytes)
{
    if (isByteArray(message)) {
        // Appending to its string form would re-encode NUL and high bytes: the bytes are copied
        // into a plain string first.
        std::string whole(messageBytes(message));
        whole.append(bytes);
        Tcl_SetStringObj(message, whole.data(), static_cast<int>(whole.size()));
        return;
    }
    // A plain string takes the bytes as they are, its buffer growing by doubling.
    Tcl_AppendToObj(message, bytes.data(), static_cast<int>(bytes.size()));
}

} // namespace sip::transport
