// Serialisation: runtime classes made by name, archives in the class library's byte
// format, and a memory file over a shareable global block (clipboard and drag data).
//
// Byte format (all numbers little-endian):
//   int, LONG, DWORD: 4 bytes; WORD: 2; BYTE: 1.
//   CString: length < 255 as one BYTE; < 0xFFFE as 0xFF plus a WORD; else 0xFF, 0xFFFF and
//            a DWORD; then the bytes, no terminator.
//   counts (CStringArray): a WORD below 0xFFFF, else 0xFFFF plus a DWORD.
//   objects: WORD 0 for none; the first object of a class as WORD 0xFFFF, WORD schema,
//            WORD name length, the name, then the object's fields; a later object of a
//            class already written as WORD 0x8000 | class index, then its fields.
//
// Reading never throws: a read past the end of the file, a length or count beyond the bytes
// left, a class the reader was not given or a schema it does not know sets the archive's
// error flag, and every later read gives zeros. Callers check IsOK() before using anything
// that was read.
#pragma once
#include "CmdTarget.h"
#include "Collections.h"
#include "Files.h"
#include <vector>

class CArchive;

// One serialisable class: its name, schema and factory.
struct CRuntimeClass
{
    const char* m_lpszClassName;
    UINT m_wSchema;
    CObject* (*m_pfnCreateObject)();
    CObject* CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }
};

#define RUNTIME_CLASS(cls) (&cls::classInfo)

// In the class body: the class can be written to and read from an archive.
#define DECLARE_SERIAL(cls)                                         \
public:                                                             \
    static const CRuntimeClass classInfo;                           \
    static CObject* CreateObject() { return new cls; }              \
    const CRuntimeClass* GetRuntimeClass() const override { return &classInfo; }

#define IMPLEMENT_SERIAL(cls, schema) \
    const CRuntimeClass cls::classInfo = {#cls, (UINT)(schema), &cls::CreateObject};

class CArchive
{
public:
    enum Mode { store = 0, load = 1 };

    // The archive reads or writes at the file's current position. A loading archive makes
    // objects only of the classes it is given (SetLoadClasses).
    CArchive(CFile* file, UINT mode);
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    BOOL IsLoading() const { return m_mode == load; }
    BOOL IsStoring() const { return m_mode == store; }
    BOOL IsOK() const { return !m_bError; }
    void SetError() { m_bError = true; }
    CFile* GetFile() const { return m_pFile; }
    void Flush() {}
    void Close() {}

    void SetLoadClasses(const CRuntimeClass* const* classes, int count);

    // Raw bytes: Read gives what it could read; a short read sets the error flag.
    UINT Read(void* buffer, UINT count);
    void Write(const void* buffer, UINT count);
    // Bytes left between the position and the end of the file.
    ULONGLONG BytesLeft() const;

    CArchive& operator<<(BYTE v) { Write(&v, 1); return *this; }
    CArchive& operator<<(WORD v) { Write(&v, 2); return *this; }
    CArchive& operator<<(int v) { Write(&v, 4); return *this; }
    CArchive& operator<<(LONG v) { Write(&v, 4); return *this; }
    CArchive& operator<<(DWORD v) { Write(&v, 4); return *this; }
    CArchive& operator<<(UINT v) { Write(&v, 4); return *this; }
    CArchive& operator<<(const CString& s);
    CArchive& operator<<(const RECT& r);

    CArchive& operator>>(BYTE& v) { v = 0; Read(&v, 1); return *this; }
    CArchive& operator>>(WORD& v) { v = 0; Read(&v, 2); return *this; }
    CArchive& operator>>(int& v) { v = 0; Read(&v, 4); return *this; }
    CArchive& operator>>(LONG& v) { v = 0; Read(&v, 4); return *this; }
    CArchive& operator>>(DWORD& v) { v = 0; Read(&v, 4); return *this; }
    CArchive& operator>>(UINT& v) { v = 0; Read(&v, 4); return *this; }
    CArchive& operator>>(CString& s);
    CArchive& operator>>(RECT& r);

    void WriteCount(DWORD count);
    // The count, or 0 with the error flag set when it exceeds the bytes left divided by
    // minBytesEach (the least each counted element takes).
    DWORD ReadCount(UINT minBytesEach = 1);

    // Writes the object's class (or WORD 0 for null) and then its fields.
    void WriteObject(const CObject* object);
    // A new object of an allowed class with its fields read, or null: for the null object
    // (error flag clear) and on any failure (error flag set; nothing is leaked).
    CObject* ReadObject();

private:
    CFile* m_pFile;
    UINT m_mode;
    bool m_bError = false;
    const CRuntimeClass* const* m_pLoadClasses = nullptr;
    int m_nLoadClasses = 0;
    std::vector<const CRuntimeClass*> m_classesSeen;  // class index - 1 -> class
};

CArchive& operator<<(CArchive& ar, const CStringArray& a);
CArchive& operator>>(CArchive& ar, CStringArray& a);

// A memory file in a movable, shareable global block (GMEM_MOVEABLE | GMEM_DDESHARE) that
// grows in steps of 4096 bytes; Detach hands the block over for the clipboard or a drag.
class CSharedFile : public CMemFile
{
public:
    explicit CSharedFile(UINT allocFlags = GMEM_MOVEABLE | GMEM_DDESHARE, UINT growBytes = 4096);
    ~CSharedFile() override;

    // Reads (or, with allowGrow, also writes) an existing block; its whole size counts as
    // the file. The block stays the caller's unless allowGrow is set.
    void SetHandle(HGLOBAL block, BOOL allowGrow = TRUE);
    // The block holding the file (null when empty); the file is empty afterwards and the
    // caller owns the block.
    HGLOBAL Detach();
    void Close() override;

protected:
    BYTE* Alloc(SIZE_T bytes) override;
    BYTE* Realloc(BYTE* block, SIZE_T bytes) override;
    void Free(BYTE* block) override;

private:
    UINT m_nAllocFlags;
    HGLOBAL m_hGlobal = nullptr;
};
