// The identifying headers of a request of a new call, made while the heap refuses one block:
// wherever the refusal falls among them, the creation fails with an alarm or leaves a whole request.
//
// This program replaces the C allocator for the whole process: it forwards to the C library and can
// be told to refuse the Nth C allocation from now. C++ allocations bypass the refusal, so only the
// core's texts and header shells (C heap blocks) see it. In sanitized builds the sanitizer owns the
// allocator, and the tests are skipped.

#include "message/MessageTesting.h"

#include <sip/headers/core/CSipCSeq.h>
#include <sip/headers/core/CSipCallID.h>
#include <sip/headers/core/CSipFrom.h>
#include <sip/platform/parser/SipPool.h>
#include <sip/platform/support/CBrvList.h>
#include <sip/services/CService.h>
#include <sip/stack/CSipAddrSpec.h>

#include <cerrno>
#include <cstdlib>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define SIP_TEST_OWNS_MALLOC 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SIP_TEST_OWNS_MALLOC 0
#endif
#endif
#ifndef SIP_TEST_OWNS_MALLOC
#define SIP_TEST_OWNS_MALLOC 1
#endif

using namespace testing_message;
using ::testing::AllOf;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;
using ::testing::PrintToString;
using ::testing::StartsWith;

namespace {

/// The C allocator's state: how many C allocations were made, and which one from now is refused.
struct CHeap
{
    unsigned long allocations = 0;
    unsigned long refuseIn = 0; ///< 0: refuse none; n: the nth allocation from now is refused
    bool refused = false;       ///< the refusal has happened

    bool refusesNext()
    {
        ++allocations;
        if (refuseIn == 0 || --refuseIn != 0)
            return false;
        refused = true;
        return true;
    }
};
constinit CHeap cHeap{};

} // namespace

#if SIP_TEST_OWNS_MALLOC

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void __libc_free(void* block);

void* malloc(std::size_t size) noexcept
{
    if (cHeap.refusesNext()) {
        errno = ENOMEM;
        return nullptr;
    }
    return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) noexcept
{
    if (cHeap.refusesNext()) {
        errno = ENOMEM;
        return nullptr;
    }
    return __libc_calloc(count, size);
}

void* realloc(void* block, std::size_t size) noexcept
{
    if (cHeap.refusesNext()) {
        errno = ENOMEM;
        return nullptr;
    }
    return __libc_realloc(block, size);
}

void free(void* block) noexcept
{
    __libc_free(block);
}
}

// C++ allocations take the C library's heap directly, past the refusal.
void* operator new(std::size_t size)
{
    if (void* block = __libc_malloc(size ? size : 1))
        return block;
    throw std::bad_alloc();
}

void* operator new[](std::size_t size)
{
    return ::operator new(size);
}

void* operator new(std::size_t size, std::nothrow_t const&) noexcept
{
    return __libc_malloc(size ? size : 1);
}

void* operator new[](std::size_t size, std::nothrow_t const&) noexcept
{
    return __libc_malloc(size ? size : 1);
}

void operator delete(void* block) noexcept
{
    __libc_free(block);
}

void operator delete[](void* block) noexcept
{
    __libc_free(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    __libc_free(block);
}

void operator delete[](void* block, std::size_t) noexcept
{
    __libc_free(block);
}

#endif

namespace {

/// Takes blocks of the core until one comes from the heap, then frees them all.
template <class Take> void takeUntilTheHeapIsAsked(Take take)
{
    std::vector<void*> taken;
    for (;;) {
        unsigned long const before = cHeap.allocations;
        taken.push_back(take());
        if (cHeap.allocations != before)
            break;
    }
    for (void* block : taken)
        std::free(block);
}

/// The core hands out again the small heap blocks and the header shells it let go of, without
/// asking the heap. Taking them all first makes every core block of the next steps come from the
/// heap, in the same order each time.
void emptyTheCoresKeptBlocks()
{
    constexpr std::size_t largest = 512;
    for (std::size_t size = 8; size <= largest; size += 8)
        takeUntilTheHeapIsAsked([size] { return sip::core::heapBlock(size); });
    takeUntilTheHeapIsAsked([] {
        SipHeader* shell = nullptr;
        SipError err;
        sip_initSipHeader(&shell, SipHdrTypeAny, &err);
        return static_cast<void*>(shell);
    });
}

/// The last service of a creation: it puts a CSeq lower than the request's and then lets the heap
/// refuse the nth C allocation from there on, so that the refusal falls in the To, From and Call-ID
/// steps. Creation traces "INVALID CSeq" right after them, and the refusal ends there.
class RefusingFromHere : public CService
{
public:
    explicit RefusingFromHere(unsigned long nth) : m_nth(nth) {}
    int applyToMessage(CMessage* message) override
    {
        if (CSipCSeq cseq(1, stack::OPTIONS, nullptr); message->setCSeqHeaderInSipMessage(&cseq, 1) != 0)
            return -1;
        // Taken after the CSeq above has let go of its blocks.
        emptyTheCoresKeptBlocks();
        cHeap.refused = false;
        cHeap.refuseIn = m_nth;
        return 0;
    }

private:
    unsigned long m_nth;
};

class RequestCreationOutOfMemory : public ::testing::Test
{
protected:
    RequestCreationOutOfMemory() : mngData("/nonexistent/sipvorta.cfg")
    {
        mngData.setStackIpAddress("192.0.2.1", ETH_INDEX(0));
        mngData.setStackUrl("stack.example.com", ETH_INDEX(0));
        setTraceHost({[this](std::string_view text) {
                          if (text.find("[CRequest::create] INVALID CSeq") != std::string_view::npos)
                              cHeap.refuseIn = 0;
                          reports.traces.emplace_back(text);
                      },
                      nullptr, nullptr});
    }
    ~RequestCreationOutOfMemory() override
    {
        cHeap.refuseIn = 0;
        CMessage::release(request);
    }
    void SetUp() override
    {
        if (!SIP_TEST_OWNS_MALLOC)
            GTEST_SKIP() << "the sanitizer owns the C allocator";
    }

    /// An OPTIONS of a new call (no Call-ID in the context), with the nth C allocation of its
    /// identifying headers refused (none for 0). Whether the refusal happened is in cHeap.
    int createRefusing(unsigned long nth)
    {
        CContextID context;
        CSipAddrSpec const local("sip:ana@example.com");
        CSipAddrSpec const remote("sip:bob@example.net");
        context.setLocalAddress(local);
        context.setRemoteAddress(remote);
        CMessage::release(std::exchange(request, nullptr));
        request = new CRequest(nullptr, static_cast<CTransaction*>(nullptr), &mngData);
        reports.clear();
        RefusingFromHere service(nth);
        CBrvList services;
        services.push_back(&service);
        int const result =
            request->create(stack::OPTIONS, 2, context, &services, nullptr, "sip:bob@192.0.2.20");
        cHeap.refuseIn = 0;
        return result;
    }

    Reports reports;
    CMngData mngData;
    CRequest* request = nullptr;
};

} // namespace

TEST_F(RequestCreationOutOfMemory,
       EachRefusedBlockOfTheIdentifyingHeadersFailsWithAnAlarmOrLeavesAWholeRequest)
{
    ASSERT_EQ(createRefusing(0), 0) << PrintToString(reports.alarms);
    ASSERT_TRUE(reports.traced("[CRequest::create] INVALID CSeq")) << "the refusal would not end";
    std::string const whole = formed(*request);

    unsigned int callIdRefusals = 0;
    constexpr unsigned long bound = 200;
    unsigned long nth = 1;
    for (; nth <= bound; ++nth) {
        int const result = createRefusing(nth);
        if (!cHeap.refused) {
            EXPECT_EQ(result, 0) << PrintToString(reports.alarms);
            break;
        }
        SCOPED_TRACE("C allocation " + std::to_string(nth) + " refused");
        if (result != 0) {
            EXPECT_EQ(result, -1);
            EXPECT_FALSE(reports.alarms.empty()) << "a failure without an alarm";
            if (::testing::Value(reports.alarms,
                                 Contains(AllOf(StartsWith("3 "), HasSubstr("[CRequest::createCallIdHeader] "
                                                                            "sip_setHeader FAILED => ")))))
                ++callIdRefusals;
            continue;
        }
        // A creation that reports success carries every identifier, as without the refusal.
        EXPECT_THAT(request->getFrom()->getTag(), MatchesRegex("[0-9a-f]{32}"));
        EXPECT_THAT(request->getCallId()->getValue(), MatchesRegex("[0-9a-f]{32}@stack\\.example\\.com"));
        EXPECT_EQ(formed(*request).size(), whole.size()) << formed(*request);
    }
    EXPECT_LT(nth, bound) << "the identifying headers never ran out of C allocations to refuse";
    EXPECT_GT(callIdRefusals, 0u) << "no refusal reached the Call-ID of the core message";
}
