#include <sip/platform/transport/MessageBytes.h>

#include <tcl.h>

namespace sip::transport {

std::string_view messageBytes(Tcl_Obj* message)
{
    if (!message)
        return {};
    static Tcl_ObjType const* const byteArray = Tcl_GetObjType("bytearray");
    int length = 0;
    // A byte array's string form is UTF-8, in which NUL and high bytes take two bytes each.
    if (message->typePtr == byteArray) {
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

} // namespace sip::transport
