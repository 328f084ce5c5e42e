#pragma once

// Certificates made on the fly with OpenSSL: the stand-in's own certificate,
// and the CA and server certificates the TLS tests need.

#include <cstdint>
#include <string>
#include <vector>

namespace quorvane::standin {

struct CertificateAndKey {
    std::string certificatePem;
    std::string privateKeyPem; // unencrypted PKCS#8 PEM
};

struct CertificateRequest {
    std::string commonName = "localhost";
    std::vector<std::string> dnsNames{"localhost"};  // subjectAltName DNS entries
    std::vector<std::string> ipAddresses{"127.0.0.1"}; // subjectAltName IP entries
    // Validity, in seconds relative to now (negative: in the past).
    int64_t notBefore = -3600;
    int64_t notAfter = 365 * 24 * 3600;
    bool certificateAuthority = false;
    // 0: an EC P-256 key (quick to make); otherwise an RSA key of that size.
    int rsaBits = 0;
};

// Self-signed when no issuer is given; otherwise signed by the issuer's key.
// Throws std::runtime_error when OpenSSL fails or the issuer does not load.
CertificateAndKey createCertificate(const CertificateRequest& request,
                                    const CertificateAndKey* issuer = nullptr);

} // namespace quorvane::standin
