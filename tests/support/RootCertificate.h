// Adds a test's root certificate (a DER file) to the machine's Root store for the object's
// life, as a signed update package needs it.
#pragma once
#include <windows.h>
#include <wincrypt.h>
#include <string>

namespace plenqtest {

class RootCertificate
{
public:
    explicit RootCertificate(const std::string& derFile);
    ~RootCertificate();
    RootCertificate(const RootCertificate&) = delete;
    RootCertificate& operator=(const RootCertificate&) = delete;
    bool Added() const { return m_cert != nullptr; }

private:
    PCCERT_CONTEXT m_cert = nullptr;
};

}  // namespace plenqtest
