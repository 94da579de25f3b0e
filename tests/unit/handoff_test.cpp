// The start address and its hand-over through the shared memory from a second start to the
// running frame.
#include <gtest/gtest.h>
#include "platform/Afx.h"
#include <string>
#include <vector>
#include "frame/HandOff.h"
#include "common/FrameMessages.h"
#include "TestSupport.h"

namespace {

// ---- Message boxes ------------------------------------------------------------------------

std::vector<std::string> g_boxes;

int RecordBox(HWND, const char* text, const char*, UINT)
{
    g_boxes.push_back(text ? text : "");
    return IDOK;
}

// ---- A stand-in for the running frame -----------------------------------------------------

// A window whose WM_URL_HANDOFF reads the address as the frame does.
struct Receiver
{
    HWND hwnd = nullptr;
    int calls = 0;
    std::string address;
    BOOL result = FALSE;

    Receiver()
    {
        hwnd = plenqtest::CreateProbeWindow("PlenqHandOffReceiver", Proc);
        ::SetWindowLongPtrA(hwnd, GWLP_USERDATA, (LONG_PTR)this);
    }
    ~Receiver() { ::DestroyWindow(hwnd); }

    static LRESULT CALLBACK Proc(HWND h, UINT message, WPARAM wp, LPARAM lp)
    {
        auto* self = (Receiver*)::GetWindowLongPtrA(h, GWLP_USERDATA);
        if (message == WM_URL_HANDOFF && self) {
            CString text;
            self->result = ReadHandedOverAddress(text);
            self->address = (const char*)text;
            ++self->calls;
            return 0;
        }
        return ::DefWindowProcA(h, message, wp, lp);
    }
};


class HandOffTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_boxes.clear();
        AfxSetMessageBoxHook(RecordBox);
    }
    void TearDown() override { AfxSetMessageBoxHook(nullptr); }
};

TEST_F(HandOffTest, AddressArrivesWholeOrCutTo2559Bytes)
{
    Receiver receiver;
    ASSERT_TRUE(receiver.hwnd != nullptr);
    struct Case { std::string sent, received; };
    const std::string longAddress = "http://example.com/" + std::string(3000 - 19, 'a');
    const Case cases[] = {
        {"http://a.example/x", "http://a.example/x"},
        {"HTTP://Upper.Example/Path", "HTTP://Upper.Example/Path"},  // normalised by the receiver later
        {"http://例子.example/中文", "http://例子.example/中文"},
        {std::string(2559, 'b'), std::string(2559, 'b')},
        {longAddress, longAddress.substr(0, 2559)},
        {std::string(2558, 'c') + "中文", std::string(2558, 'c')},   // never half a character
        {std::string(2557, 'c') + "中文", std::string(2557, 'c') + "中"},
        {"", ""},
    };
    for (const Case& c : cases) {
        receiver.calls = 0;
        SendAddressToWindow(receiver.hwnd, c.sent.c_str());
        EXPECT_EQ(1, receiver.calls) << c.sent.size();
        EXPECT_TRUE(receiver.result);
        EXPECT_EQ(c.received, receiver.address) << c.sent.size();
    }
    EXPECT_TRUE(g_boxes.empty());
}

DWORD WINAPI SendFromThread(void* param)
{
    auto* receiver = (Receiver*)param;
    SendAddressToWindow(receiver->hwnd, "http://waited.example/");
    return 0;
}

TEST_F(HandOffTest, SenderWaitsForTheMutexAndReleasesIt)
{
    Receiver receiver;
    ASSERT_TRUE(receiver.hwnd != nullptr);
    // Another sender holds the mutex: nothing arrives until it lets go.
    HANDLE mutex = ::CreateMutexA(nullptr, TRUE, "PlenqExplorerMutex");
    ASSERT_TRUE(mutex != nullptr);
    ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(mutex, 0));
    HANDLE thread = ::CreateThread(nullptr, 0, SendFromThread, &receiver, 0, nullptr);
    ASSERT_TRUE(thread != nullptr);
    plenqtest::PumpMessages(300);
    EXPECT_EQ(0, receiver.calls);
    ::ReleaseMutex(mutex);
    ::ReleaseMutex(mutex);
    EXPECT_TRUE(plenqtest::WaitFor(
        [&] {
            plenqtest::PumpMessages(10);
            return receiver.calls == 1;
        },
        5000));
    EXPECT_EQ("http://waited.example/", receiver.address);
    while (::MsgWaitForMultipleObjects(1, &thread, FALSE, 5000, QS_ALLINPUT) == WAIT_OBJECT_0 + 1) plenqtest::PumpMessages(0);
    ::CloseHandle(thread);
    // The sender's thread has ended without leaving the mutex owned (or abandoned).
    EXPECT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(mutex, 0));
    ::ReleaseMutex(mutex);
    ::CloseHandle(mutex);
}

TEST_F(HandOffTest, SharedMemoryThatCannotBeMadeIsReportedOnBothSides)
{
    Receiver receiver;
    ASSERT_TRUE(receiver.hwnd != nullptr);
    // Another kind of object holds the name: the block cannot be created.
    HANDLE squatter = ::CreateEventA(nullptr, TRUE, FALSE, "PLENQSHARE");
    ASSERT_TRUE(squatter != nullptr);
    SendAddressToWindow(receiver.hwnd, "http://lost.example/");
    EXPECT_EQ(0, receiver.calls) << "nothing is sent without the block";
    CString text = "old";
    EXPECT_FALSE(ReadHandedOverAddress(text));
    EXPECT_EQ(CString(""), text);
    ASSERT_EQ(2u, g_boxes.size());
    EXPECT_EQ("App:Fail to create share memory!", g_boxes[0]);
    EXPECT_EQ("Fail to create share memory!", g_boxes[1]);
    ::CloseHandle(squatter);

    // Once the name is free again the hand-over works.
    g_boxes.clear();
    SendAddressToWindow(receiver.hwnd, "http://found.example/");
    EXPECT_EQ(1, receiver.calls);
    EXPECT_EQ("http://found.example/", receiver.address);
    EXPECT_TRUE(g_boxes.empty());
}

// ---- Start addresses ----------------------------------------------------------------------

TEST(StartAddressTest, Normalisation)
{
    plenqtest::TempFolder dir;
    ASSERT_TRUE(plenqtest::WriteFileText(dir / "Site.URL", "[InternetShortcut]\r\nURL=HTTP://Short.Cut/Page\r\n"));
    ASSERT_TRUE(plenqtest::WriteFileText(dir / "Empty.url", "[InternetShortcut]\r\n"));
    struct Case { std::string in, out; };
    const Case cases[] = {
        {"HTTP://A.COM/Upper", "http://a.com/upper"},      // longer than 11: lower-cased whole
        {"ZELVO://URL/HTTP://B.COM/", "http://b.com/"},     // the first matching prefix goes
        {"Zelvo:/url/http://c.com/", "http://c.com/"},
        {"zelvo:HTTP://D.COM/", "http://d.com/"},
        {"zelvo:/url/zelvo:x.com", "zelvo:x.com"},          // only one prefix is removed
        {"Zelvo:AB.CD", "Zelvo:AB.CD"},                     // 11 characters: as it stands
        {"ZELVO:A", "ZELVO:A"},
        {"Short.Com", "Short.Com"},
        {"http://x.y/", "http://x.y/"},
        {"", ""},
        {dir / "Site.URL", "http://short.cut/page"},         // a shortcut gives its URL value
        {dir / "Empty.url", ""},
        {dir / "Missing.url", ""},
    };
    for (const Case& c : cases) EXPECT_STREQ(c.out.c_str(), NormalizeStartAddress(c.in.c_str())) << c.in;
}

}  // namespace
