#pragma once

#include <string>

namespace devworld {

// A TLS identity for loopback servers, made in memory at start: an EC P-256 key and a self-signed
// certificate for 127.0.0.1 and localhost that clients trust as its own CA.
class SelfSignedCertificate {
public:
    static SelfSignedCertificate Generate();

    const std::string& CertificatePem() const { return _certificatePem; }
    // Stays in memory; only the certificate is ever written out.
    const std::string& PrivateKeyPem() const { return _privateKeyPem; }

private:
    SelfSignedCertificate(std::string certificatePem, std::string privateKeyPem);

    std::string _certificatePem;
    std::string _privateKeyPem;
};

}  // namespace devworld
