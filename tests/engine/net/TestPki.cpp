/*
 * Builds a throwaway set of keys and certificates by running openssl through the shell in a fresh
 * temporary directory, and keeps it in one static object. The constructor runs its steps in order,
 * since later ones read files that earlier ones wrote. The first failure ends it with a message in
 * failure_ and ok_ still false; ok_ turns true once the pin hash has been read back. The
 * destructor deletes the directory with everything in it.
 */
#include "engine/net/TestPki.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace belq_test {

const TestPki& TestPki::get() {
    static TestPki pki;
    return pki;
}

TestPki::TestPki() {
    // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/belq_pki_XXXXXX";
    if (!mkdtemp(tmpl)) {
        failure_ = "mkdtemp failed";
        return;
    }
    dir_ = tmpl;
    const std::string log = dir_ + "/openssl.log";
    // -nodes leaves the keys unencrypted, so openssl never stops to ask for a passphrase.
    const std::string ec = "-newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
    const char* steps[] = {
        "openssl req -x509 %EC% -keyout ca.key -out ca.crt -days 2 -subj /CN=belq-test-ca",
        "openssl req -x509 %EC% -keyout other-ca.key -out other-ca.crt -days 2 -subj /CN=belq-other-ca",
        "openssl req -new %EC% -keyout server.key -out server.csr -subj /CN=127.0.0.1",
        "printf 'subjectAltName=IP:127.0.0.1\\nbasicConstraints=CA:FALSE\\nextendedKeyUsage=serverAuth\\n' > server.ext",
        "openssl x509 -req -in server.csr -CA ca.crt -CAkey ca.key -CAcreateserial -out server.crt -days 2 "
        "-extfile server.ext",
        "openssl pkey -in server.key -pubout -out server.pub",
        "openssl pkey -in other-ca.key -pubout -out other.pub",
        "openssl pkey -in server.key -pubout -outform DER | openssl dgst -sha256 -binary | openssl enc -base64 -A"
        " > server.pin",
    };
    for (const char* step : steps) {
        std::string cmd = step;
        auto at = cmd.find("%EC%");
        if (at != std::string::npos) cmd.replace(at, 4, ec);
        // Each std::system call starts a new shell, so the cd is repeated for every step. The
        // braces make the redirection cover a whole pipeline, while a step's own "> file" still
        // wins inside them.
        std::string full = "cd '" + dir_ + "' && { " + cmd + " ; } >>'" + log + "' 2>&1";
        if (std::system(full.c_str()) != 0) {
            std::ifstream in(log);
            std::stringstream text;
            text << in.rdbuf();
            failure_ = "'" + cmd + "' failed: " + text.str();
            return;
        }
    }
    std::ifstream pin(dir_ + "/server.pin");
    std::string hash;
    std::getline(pin, hash);
    if (hash.empty()) {
        failure_ = "no pin hash";
        return;
    }
    serverPinHash_ = "sha256//" + hash;
    ok_ = true;
}

TestPki::~TestPki() {
    // dir_ is empty when mkdtemp failed. The error_code overload keeps a failed removal from
    // throwing out of the destructor.
    if (!dir_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
}

}  // namespace belq_test
