// The two text forms of a Contact: the trace form of message dumps, and the header line.

#include <sip/headers/core/CSipContact.h>

#include <cstdio>

void CSipContact::dump(CBrvStr* out, char first) const
{
    if (!isValid())
        return;
    CBrvStr text(first ? traits.dumpLabel : ", ");
    if (isStarBody()) {
        text << '*';
    } else {
        char const* name = getDisplayName();
        CBrvStr const uriText = this->uriText();
        if (name)
            text << name << ' ';
        bool const brackets = name || uriText.str().find_first_of(",;?") != std::string::npos;
        if (brackets)
            text << '<' << uriText << '>';
        else
            text << uriText;
        if (char const* q = getQValue())
            text << ";q=" << q;
        unsigned int seconds = 0;
        if (getExpires(seconds) == 0)
            text << ";expires=" << seconds;
        if (char const* extension = getExtension())
            text << ";ext=" << extension;
        CBrvList* capabilities = createListCapa();
        dumpListCapa(&text, capabilities);
        deleteListCapa(&capabilities);
    }
    if (!out)
        std::fprintf(stderr, "%4x %s\n", getInstNumber(), text.chars());
    else if (first)
        *out = text;
    else
        *out += text;
}

int CSipContact::getContactAsString(CBrvStr& out, char const* prefix, char append) const
{
    if (!isValid())
        return -1;
    if (!append)
        out = "";
    out << (prefix ? prefix : traits.dumpLabel);
    SipContactHeader const* contact = body<SipContactHeader>();
    if (isStarBody()) {
        out << "*\r\n";
        return 0;
    }
    char const* name = contact->pDispName;
    bool const named = name && *name;
    bool brackets = name != nullptr;
    if (named)
        out << (name[0] == ' ' ? name + 1 : name);
    if (contact->pAddrSpec) {
        SipError err = E_NO_ERROR;
        if (!name)
            brackets = sip_areThereParamsinAddrSpec(contact->pAddrSpec, &err) == SipSuccess;
        if (brackets)
            out << (named ? " <" : "<");
        if (!uri() || uri()->getAddrSpecAsString(out, 1) != 0)
            return -1;
        if (brackets)
            out << '>';
    }
    // Every parameter as stored, in stored order, straight from the core's list.
    SipU32bit count = 0;
    SipError err = E_NO_ERROR;
    sip_listSizeOf(&contact->slContactParam, &count, &err);
    for (SipU32bit index = 0; index < count; ++index) {
        void* element = nullptr;
        if (!sip_listGetAt(&contact->slContactParam, index, &element, &err))
            continue;
        auto const* param = static_cast<SipContactParam const*>(element);
        switch (param->dType) {
        case SipCParamQvalue:
            if (param->pQValue)
                out << ";q=" << param->pQValue;
            break;
        case SipCParamExpires:
            if (param->pExpire && param->pExpire->dType == SipExpSeconds)
                out << ";expires=" << param->pExpire->dSec;
            break;
        case SipCParamExtension:
            if (param->pExtensionAttr)
                out << ';' << param->pExtensionAttr;
            break;
        default:
            break;
        }
    }
    out << "\r\n";
    return 0;
}
