/*
 * Builds a key and a certificate signed with that same key, and returns both as PEM text. Generate
 * fills in the certificate's fields, adds the extensions, signs, and then writes the result
 * through memory buffers. The OpenSSL steps go through Check, which throws with the name of the
 * step that failed, and the smart pointers release the OpenSSL objects on that path too.
 */
#include "devworld/SelfSignedCertificate.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>
#include <stdexcept>

namespace devworld {
namespace {

constexpr long kValiditySeconds = 30L * 24 * 60 * 60;
constexpr const char* kCommonName = "Skyport devworld";
constexpr const char* kSubjectAltNames = "IP:127.0.0.1,DNS:localhost";

// Takes the OpenSSL free function as a template argument, so the pointers below need no stored
// deleter.
template <typename T, void (*Free)(T*)>
struct Deleter {
    void operator()(T* p) const { Free(p); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using CertPtr = std::unique_ptr<X509, Deleter<X509, X509_free>>;
using BioPtr = std::unique_ptr<BIO, Deleter<BIO, BIO_free_all>>;
using ExtPtr = std::unique_ptr<X509_EXTENSION, Deleter<X509_EXTENSION, X509_EXTENSION_free>>;

void Check(bool ok, const char* what) {
    if (!ok) {
        throw std::runtime_error(std::string("Cannot make the TLS certificate: ") + what);
    }
}

void AddExtension(X509* cert, int nid, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // The certificate is passed as both issuer and subject because it signs itself. The subject
    // key identifier also needs the subject from this context.
    X509V3_set_ctx(&context, cert, cert, nullptr, nullptr, 0);
    ExtPtr extension(X509V3_EXT_conf_nid(nullptr, &context, nid, value));
    // X509_add_ext stores a copy, so the local extension is still freed here. The position -1
    // appends it.
    Check(extension != nullptr && X509_add_ext(cert, extension.get(), -1) == 1, "extension");
}

// Copies the bytes out, because the data pointer belongs to the buffer and ends with it.
std::string Drain(BIO* bio) {
    char* data = nullptr;
    const long length = BIO_get_mem_data(bio, &data);
    return std::string(data, static_cast<std::size_t>(length));
}

}  // namespace

SelfSignedCertificate::SelfSignedCertificate(std::string certificatePem, std::string privateKeyPem)
    : _certificatePem(std::move(certificatePem)), _privateKeyPem(std::move(privateKeyPem)) {}

SelfSignedCertificate SelfSignedCertificate::Generate() {
    KeyPtr key(EVP_EC_gen("P-256"));
    Check(key != nullptr, "key");

    CertPtr cert(X509_new());
    Check(cert != nullptr, "certificate");
    Check(X509_set_version(cert.get(), X509_VERSION_3) == 1, "version");
    unsigned char serial[16];
    Check(RAND_bytes(serial, sizeof serial) == 1, "serial");
    serial[0] &= 0x7f;  // a positive serial number
    BIGNUM* serialNumber = BN_bin2bn(serial, sizeof serial, nullptr);
    Check(serialNumber != nullptr && BN_to_ASN1_INTEGER(serialNumber, X509_get_serialNumber(cert.get())) != nullptr,
          "serial");
    BN_free(serialNumber);
    // Starts the validity a minute in the past, so a clock slightly behind does not reject the new
    // certificate.
    Check(X509_gmtime_adj(X509_getm_notBefore(cert.get()), -60) != nullptr, "validity");
    Check(X509_gmtime_adj(X509_getm_notAfter(cert.get()), kValiditySeconds) != nullptr, "validity");
    Check(X509_set_pubkey(cert.get(), key.get()) == 1, "public key");

    // This pointer belongs to the certificate, so the entry is added in place and the name is not
    // freed here.
    X509_NAME* name = X509_get_subject_name(cert.get());
    Check(X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                     reinterpret_cast<const unsigned char*>(kCommonName), -1, -1, 0) == 1,
          "name");
    // Issuer and subject must match in a self-signed certificate, so this follows once the name is
    // complete.
    Check(X509_set_issuer_name(cert.get(), name) == 1, "issuer");

    // Marks the certificate as a CA so that clients can use it as their trust anchor; pathlen:0
    // allows no further CA below it.
    AddExtension(cert.get(), NID_basic_constraints, "critical,CA:TRUE,pathlen:0");
    AddExtension(cert.get(), NID_key_usage, "critical,digitalSignature,keyCertSign");
    AddExtension(cert.get(), NID_ext_key_usage, "serverAuth");
    AddExtension(cert.get(), NID_subject_alt_name, kSubjectAltNames);
    // "hash" derives the identifier from the public key, which therefore has to be set before
    // this.
    AddExtension(cert.get(), NID_subject_key_identifier, "hash");
    // The signature covers the fields and extensions above, so it comes last. X509_sign returns
    // the signature's size, hence the test for more than 0.
    Check(X509_sign(cert.get(), key.get(), EVP_sha256()) > 0, "signature");

    BioPtr certOut(BIO_new(BIO_s_mem()));
    BioPtr keyOut(BIO_new(BIO_s_secmem()));
    Check(certOut && keyOut, "buffers");
    Check(PEM_write_bio_X509(certOut.get(), cert.get()) == 1, "certificate PEM");
    // With no cipher given, the key is written unencrypted.
    Check(PEM_write_bio_PrivateKey(keyOut.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) == 1, "key PEM");
    return SelfSignedCertificate(Drain(certOut.get()), Drain(keyOut.get()));
}

}  // namespace devworld
