/*
 * Installs a DER certificate in the local machine's Root store and keeps the added context, which
 * the destructor deletes from the store again.
 */
#include "RootCertificate.h"
#include "TestSupport.h"

namespace plenqtest {

RootCertificate::RootCertificate(const std::string& derFile)
{
    std::string der = ReadFileText(derFile);
    // An unreadable or empty file leaves Added() false.
    if (der.empty()) return;
    HCERTSTORE store = CertOpenStore(CERT_STORE_PROV_SYSTEM_A, 0, 0, CERT_SYSTEM_STORE_LOCAL_MACHINE, "Root");
    if (!store) return;
    PCCERT_CONTEXT added = nullptr;
    if (CertAddEncodedCertificateToStore(store, X509_ASN_ENCODING, (const BYTE*)der.data(), (DWORD)der.size(),
                                         CERT_STORE_ADD_REPLACE_EXISTING, &added))
        m_cert = added;
    CertCloseStore(store, 0);
}

RootCertificate::~RootCertificate()
{
    if (m_cert) CertDeleteCertificateFromStore(m_cert);  // frees the context too
}

}  // namespace plenqtest
