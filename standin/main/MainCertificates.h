#pragma once

// The server certificate as the main service keeps it: PEM texts of the
// certificate, its private key and the chain, plus the OpenSSL work behind
// self-signed creation, PEM and PFX uploads, downloads and the summary.

#include "common_types.h"

#include <string>

namespace quorvane::standin {

struct ServerCertificate {
    std::string certificatePem; // one certificate
    std::string privateKeyPem;  // unencrypted PKCS#8
    std::string chainPem;       // zero or more certificates
};

// A fresh key (EC P-256) and a self-signed certificate for `hostName`
// (a DNS name, or an IP literal which goes into an IP subject alternative
// name), valid for `days` days from now. Throws std::runtime_error.
ServerCertificate makeSelfSignedCertificate(const std::string& hostName, int days = 365);

// Checks a host name given for a self-signed certificate; an empty answer
// means it is usable, otherwise the answer says why not.
std::string checkCertificateHostName(const std::string& hostName);

// The uploads answer an empty string on success (and fill `out`), otherwise
// an error text for the administrator; `out` is then untouched.
// certfile: PEM (first certificate is the server's, any further ones join the
// chain) or DER; keyfile: PEM, encrypted ones opened with keyPassword; the key
// must belong to the certificate; chainfile: PEM certificates or empty.
std::string installCertificatePem(const std::string& certfile, const std::string& keyfile,
    const std::string& chainfile, const std::string& keyPassword, ServerCertificate& out);
// A PKCS#12 file that must open with `password` and hold a matching key and
// certificate; its other certificates become the chain.
std::string installCertificatePfx(const std::string& pfx, const std::string& password, ServerCertificate& out);

// The certificate in DER form; empty when the PEM holds no certificate.
std::string certificateDer(const std::string& certificatePem);

// The summary that getCertificateInfo answers, derived from the certificate.
// A PEM without a certificate gives error 1 and otherwise empty fields.
veltrano::thrift::common::CertInfo describeCertificate(const std::string& certificatePem);

// Makes the "legacy" and "default" providers available once per process, so
// PFX files with older ciphers open; they are unloaded when the process ends.
void loadOpenSslProviders();

} // namespace quorvane::standin
