/*
 * Implements the archive's reading and writing of numbers, strings, counts and objects, and the
 * global-memory file behind clipboard and drag data. Each reader checks the bytes left in the file
 * before trusting a length or count. A failure only sets m_bError; after that, reads give zeros
 * and writes are dropped. Objects share m_classesSeen: the first object of a class carries its
 * name and schema and appends the class, and later objects of that class refer to it by its
 * position plus one, so the writer and the reader must meet classes in the same order. CSharedFile
 * serves CMemFile's Alloc, Realloc and Free from one locked HGLOBAL, and SetHandle, Detach and
 * Close decide who owns that block.
 */
#include "Archive.h"
#include <cstring>

namespace {
const WORD kNullTag = 0;
const WORD kNewClassTag = 0xFFFF;
const WORD kClassTag = 0x8000;
const WORD kBigObjectTag = 0x7FFF;
const WORD kMaxClassName = 64;
}  // namespace

CArchive::CArchive(CFile* file, UINT mode) : m_pFile(file), m_mode(mode)
{
    // Without a file the archive starts in error, so every read and write does nothing.
    if (!file) m_bError = true;
}

void CArchive::SetLoadClasses(const CRuntimeClass* const* classes, int count)
{
    m_pLoadClasses = classes;
    // A null list or a count that is not positive allows no classes, so ReadObject then fails on
    // any new class.
    m_nLoadClasses = classes && count > 0 ? count : 0;
}

ULONGLONG CArchive::BytesLeft() const
{
    if (!m_pFile) return 0;
    ULONGLONG len = m_pFile->GetLength(), pos = m_pFile->GetPosition();
    // Never negative: a position past the end counts as nothing left.
    return pos < len ? len - pos : 0;
}

UINT CArchive::Read(void* buffer, UINT count)
{
    if (count == 0) return 0;
    if (m_bError || !IsLoading() || !buffer) {
        m_bError = true;
        return 0;
    }
    UINT got = m_pFile->Read(buffer, count);
    if (got != count) {
        m_bError = true;
        // The unread tail is zeroed, so a short read yields zeros as the format promises.
        memset((BYTE*)buffer + got, 0, count - got);
    }
    return got;
}

void CArchive::Write(const void* buffer, UINT count)
{
    if (count == 0 || m_bError) return;
    // A write in loading mode or a failed file write sets the error, and every later write is
    // skipped.
    if (!IsStoring() || !buffer || !m_pFile->Write(buffer, count)) m_bError = true;
}

CArchive& CArchive::operator<<(const CString& s)
{
    DWORD len = (DWORD)s.GetLength();
    // A length of 254 takes one byte. Lengths from 255 to 0xFFFD take 0xFF plus a WORD, so 300 is
    // written as FF 2C 01. Longer strings use 0xFF, then 0xFFFF, then a DWORD.
    if (len < 0xFF) {
        *this << (BYTE)len;
    } else if (len < 0xFFFE) {
        *this << (BYTE)0xFF << (WORD)len;
    } else {
        *this << (BYTE)0xFF << (WORD)0xFFFF << len;
    }
    Write((const char*)s, (UINT)len);
    return *this;
}

CArchive& CArchive::operator>>(CString& s)
{
    s.Empty();
    BYTE b = 0;
    *this >> b;
    DWORD len = b;
    if (b == 0xFF) {
        WORD w = 0;
        *this >> w;
        len = w;
        // 0xFFFE marks wide text, which this reader refuses.
        if (w == 0xFFFE) {
            m_bError = true;  // wide text: not written by this program
        } else if (w == 0xFFFF) {
            *this >> len;
        }
    }
    if (m_bError) return *this;
    // The length is checked against the bytes left before the buffer is allocated, so a corrupt
    // length cannot ask for more memory than the file holds.
    if (len > BytesLeft()) {
        m_bError = true;
        return *this;
    }
    if (len) {
        std::vector<char> buf(len);
        Read(buf.data(), (UINT)len);
        // s is set only when every byte arrived; otherwise it stays empty.
        if (!m_bError) s = CString(buf.data(), (int)len);
    }
    return *this;
}

CArchive& CArchive::operator<<(const RECT& r)
{
    return *this << (LONG)r.left << (LONG)r.top << (LONG)r.right << (LONG)r.bottom;
}

CArchive& CArchive::operator>>(RECT& r)
{
    return *this >> r.left >> r.top >> r.right >> r.bottom;
}

void CArchive::WriteCount(DWORD count)
{
    // Counts below 0xFFFF take two bytes; 70000 is written as 0xFFFF followed by the DWORD 70000.
    if (count < 0xFFFF) {
        *this << (WORD)count;
    } else {
        *this << (WORD)0xFFFF << count;
    }
}

DWORD CArchive::ReadCount(UINT minBytesEach)
{
    WORD w = 0;
    *this >> w;
    DWORD count = w;
    if (w == 0xFFFF) *this >> count;
    if (m_bError) return 0;
    // With 10 bytes left and minBytesEach 1, a count of 20 fails here instead of driving 20 reads.
    if (minBytesEach && count > BytesLeft() / minBytesEach) {
        m_bError = true;
        return 0;
    }
    return count;
}

void CArchive::WriteObject(const CObject* object)
{
    if (!object) {
        *this << kNullTag;
        return;
    }
    const CRuntimeClass* cls = object->GetRuntimeClass();
    if (!cls || !cls->m_lpszClassName) {
        m_bError = true;
        return;
    }
    size_t index = 0;
    while (index < m_classesSeen.size() && m_classesSeen[index] != cls) ++index;
    if (index < m_classesSeen.size()) {
        *this << (WORD)(kClassTag | (WORD)(index + 1));
    } else {
        // The class is recorded before its fields are written, just as ReadObject records it
        // before reading them, so nested objects number their classes alike on both sides.
        m_classesSeen.push_back(cls);
        WORD nameLen = (WORD)strlen(cls->m_lpszClassName);
        *this << kNewClassTag << (WORD)cls->m_wSchema << nameLen;
        Write(cls->m_lpszClassName, nameLen);
    }
    const_cast<CObject*>(object)->Serialize(*this);
}

CObject* CArchive::ReadObject()
{
    WORD tag = 0;
    *this >> tag;
    if (m_bError) return nullptr;
    if (tag == kNullTag) return nullptr;

    const CRuntimeClass* cls = nullptr;
    if (tag == kNewClassTag) {
        WORD schema = 0, nameLen = 0;
        *this >> schema >> nameLen;
        // The name length is bounded by the local buffer and by the bytes left before any name
        // byte is read.
        if (m_bError || nameLen == 0 || nameLen > kMaxClassName || nameLen > BytesLeft()) {
            m_bError = true;
            return nullptr;
        }
        char name[kMaxClassName + 1] = "";
        Read(name, nameLen);
        name[nameLen] = '\0';
        // Only classes handed to SetLoadClasses can be made; a name that is not among them, or a
        // schema that differs, fails the read.
        for (int i = 0; !m_bError && i < m_nLoadClasses; ++i) {
            const CRuntimeClass* c = m_pLoadClasses[i];
            if (c && c->m_lpszClassName && strlen(c->m_lpszClassName) == nameLen &&
                memcmp(c->m_lpszClassName, name, nameLen) == 0)
                cls = c;
        }
        if (!cls || schema != cls->m_wSchema) {
            m_bError = true;
            return nullptr;
        }
        m_classesSeen.push_back(cls);
    } else if ((tag & kClassTag) && tag != kBigObjectTag) {
        WORD index = (WORD)(tag & ~kClassTag);
        // The index must name a class already read, counted from 1.
        if (index == 0 || index > m_classesSeen.size()) {
            m_bError = true;
            return nullptr;
        }
        cls = m_classesSeen[index - 1];
    } else {
        // A reference back to an object read earlier: this reader hands out every object
        // once, so such a stream is not one it wrote.
        m_bError = true;
        return nullptr;
    }

    // A class without a factory gives null, and the read fails.
    CObject* object = cls->CreateObject();
    if (!object) {
        m_bError = true;
        return nullptr;
    }
    object->Serialize(*this);
    if (m_bError) {
        // A partly read object is deleted, so a failed read never hands back an object.
        delete object;
        return nullptr;
    }
    return object;
}

CArchive& operator<<(CArchive& ar, const CStringArray& a)
{
    ar.WriteCount((DWORD)a.GetSize());
    for (int i = 0; i < a.GetSize(); ++i) ar << a[i];
    return ar;
}

CArchive& operator>>(CArchive& ar, CStringArray& a)
{
    a.RemoveAll();
    DWORD count = ar.ReadCount(1);  // every string takes at least its length byte
    for (DWORD i = 0; i < count && ar.IsOK(); ++i) {
        CString s;
        ar >> s;
        if (ar.IsOK()) a.Add(s);
    }
    // A failed array is emptied rather than left half filled.
    if (!ar.IsOK()) a.RemoveAll();
    return ar;
}

// ---- CSharedFile -----------------------------------------------------------------------

CSharedFile::CSharedFile(UINT allocFlags, UINT growBytes) : CMemFile(growBytes), m_nAllocFlags(allocFlags) {}

CSharedFile::~CSharedFile()
{
    // The base destructor would free the memory as heap memory.
    Close();
}

void CSharedFile::SetHandle(HGLOBAL block, BOOL allowGrow)
{
    // Any earlier block is released first, under Close's rules.
    Close();
    if (!block) return;
    BYTE* p = (BYTE*)::GlobalLock(block);
    if (!p) return;
    m_hGlobal = block;
    m_lpBuffer = p;
    m_nBufferSize = m_nFileSize = ::GlobalSize(block);
    m_nPosition = 0;
    // With allowGrow the file owns the block and may reallocate and free it; without it the block
    // stays the caller's, and the growth step is set to 0.
    m_bAutoDelete = allowGrow != FALSE;
    if (!allowGrow) m_nGrowBytes = 0;
}

HGLOBAL CSharedFile::Detach()
{
    HGLOBAL h = m_hGlobal;
    // The block is unlocked before it is handed over, and the file forgets it, so Close and the
    // destructor leave it alone.
    if (h) ::GlobalUnlock(h);
    m_hGlobal = nullptr;
    m_lpBuffer = nullptr;
    m_nBufferSize = m_nFileSize = m_nPosition = 0;
    m_bAutoDelete = true;
    return h;
}

void CSharedFile::Close()
{
    if (m_hGlobal) {
        ::GlobalUnlock(m_hGlobal);
        // A block given with SetHandle and allowGrow FALSE is only unlocked, never freed.
        if (m_bAutoDelete) ::GlobalFree(m_hGlobal);
    }
    m_hGlobal = nullptr;
    m_lpBuffer = nullptr;
    m_nBufferSize = m_nFileSize = m_nPosition = 0;
    m_bAutoDelete = true;
}

BYTE* CSharedFile::Alloc(SIZE_T bytes)
{
    HGLOBAL h = ::GlobalAlloc(m_nAllocFlags, bytes);
    if (!h) return nullptr;
    BYTE* p = (BYTE*)::GlobalLock(h);
    if (!p) {
        ::GlobalFree(h);
        return nullptr;
    }
    m_hGlobal = h;
    return p;
}

BYTE* CSharedFile::Realloc(BYTE* block, SIZE_T bytes)
{
    if (!m_hGlobal) return Alloc(bytes);
    ::GlobalUnlock(m_hGlobal);
    HGLOBAL h = ::GlobalReAlloc(m_hGlobal, bytes, m_nAllocFlags);
    if (!h) {
        ::GlobalLock(m_hGlobal);  // the old block stays as it was
        return nullptr;
    }
    m_hGlobal = h;
    return (BYTE*)::GlobalLock(h);
}

void CSharedFile::Free(BYTE*)
{
    // The pointer argument is ignored, because the one held block is the buffer.
    if (!m_hGlobal) return;
    ::GlobalUnlock(m_hGlobal);
    ::GlobalFree(m_hGlobal);
    m_hGlobal = nullptr;
}
