#pragma once
// Certificates for the HTTPS tests, made once per test program with the
// openssl command in a temporary directory: a test CA, a server key and
// certificate it signed for IP 127.0.0.1, an unrelated second CA, and the
// public keys used as pins. Built on first use, removed at exit.

#include <string>

namespace belq_test {

class TestPki {
public:
    // The shared set, generated on first call; ok() tells whether it worked.
    static const TestPki& get();

    // Whether every file was made.
    bool ok() const { return ok_; }
    // What went wrong when not ok().
    const std::string& failure() const { return failure_; }

    std::string caCert() const { return dir_ + "/ca.crt"; }
    std::string otherCaCert() const { return dir_ + "/other-ca.crt"; }
    std::string serverCert() const { return dir_ + "/server.crt"; }
    std::string serverKey() const { return dir_ + "/server.key"; }
    // The server's public key as a PEM file (a pin by file).
    std::string serverPublicKey() const { return dir_ + "/server.pub"; }
    // A public key that is not the server's.
    std::string otherPublicKey() const { return dir_ + "/other.pub"; }
    // The server's pin as "sha256//<base64>".
    const std::string& serverPinHash() const { return serverPinHash_; }

    ~TestPki();

private:
    TestPki();
    std::string dir_;
    std::string serverPinHash_;
    std::string failure_;
    bool ok_ = false;
};

}  // namespace belq_test
