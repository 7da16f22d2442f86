// The backend client never talks to a server whose certificate it cannot verify: a loopback
// HTTPS server with a self-signed certificate is refused before any request is sent.
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include "engine/scene/HeadlessDriver.h"
#include "rest/FramePump.h"
#include "rest/RestUtil.h"

namespace {
using Corvex::Rest::DownloadHandler;
using Corvex::Rest::RestCallError;
using Corvex::Rest::RestUtil;

// An empty component, there only because RestUtil::Initialize needs one to attach to.
class Host : public Engine::Cloneable<Host> {};

// Owns a fresh key and a certificate signed with that same key, and frees both. No authority
// vouches for it, so verification has to fail on trust.
struct SelfSignedCertificate {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* certificate = X509_new();

    SelfSignedCertificate() {
        // The version field counts from zero, so 2 means X.509 v3.
        X509_set_version(certificate, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
        // Valid from a minute ago until an hour from now, so the dates give no reason for a
        // refusal.
        X509_gmtime_adj(X509_getm_notBefore(certificate), -60);
        X509_gmtime_adj(X509_getm_notAfter(certificate), 3600);
        X509_set_pubkey(certificate, key);
        X509_NAME* name = X509_get_subject_name(certificate);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        // Issuer equal to subject is what makes the certificate self-signed.
        X509_set_issuer_name(certificate, name);
        // Signing comes last because the signature covers all the fields set above; a later change
        // would invalidate it.
        X509_sign(certificate, key, EVP_sha256());
    }
    ~SelfSignedCertificate() {
        X509_free(certificate);
        EVP_PKEY_free(key);
    }
};

TEST(TlsVerificationTest, ASelfSignedServerIsRefusedAndNeverSeesTheRequest) {
    // Declared before the server, so the key and certificate outlive it.
    SelfSignedCertificate tls;
    ASSERT_NE(tls.key, nullptr);
    httplib::SSLServer server(tls.certificate, tls.key);
    ASSERT_TRUE(server.is_valid());
    // Atomic because the handler runs on the server's threads while the test thread reads the
    // count.
    std::atomic<int> served{0};
    // The pattern matches any path, so a POST that got through would be counted wherever it went.
    server.Post(".*", [&](const httplib::Request&, httplib::Response& res) {
        ++served;
        res.set_content("{}", "application/json");
    });
    // Binding happens before the thread starts, so the port is known here and the thread only has
    // to listen.
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::yield();

    {
        // The inner scope ends the client and its driver before the server is stopped and its
        // thread joined.
        Engine::HeadlessDriver driver;
        auto& host = Engine::CreateObject("Host").AddComponent<Host>();
        auto rest = RestUtil::Initialize(host);
        std::optional<RestCallError> error;
        bool succeeded = false;
        Corvex::Rest::WebRequestBuilder builder;
        builder.Url("https://127.0.0.1:" + std::to_string(port) + "/oauth/v2/token")
            .Verb(Corvex::Rest::Verbs::POST)
            .FormData("password", "secret");
        rest->Send(
            std::move(builder), [&](const DownloadHandler&) { succeeded = true; },
            [&](const RestCallError& e) { error = e; });
        ASSERT_TRUE(RestTest::PumpUntil(driver, rest.get(), [&] { return error || succeeded; }));
        EXPECT_FALSE(succeeded);
        ASSERT_TRUE(error);
        // Code 0 means that no HTTP status arrived: the call failed in the handshake, and the
        // error text has to name the certificate.
        EXPECT_EQ(error->Code, 0);
        EXPECT_NE(error->Error.find("certificate"), std::string::npos) << error->Error;
    }
    EXPECT_EQ(served.load(), 0);
    server.stop();
    thread.join();
}

}  // namespace
