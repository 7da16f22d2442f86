#pragma once
// One development backend process per test suite (users and accounts added through its
// command line), and a client pointed at it for every test.
#include <memory>
#include <string>

#include "rest/DevServerProcess.h"
#include "rest/RestClientFixture.h"

namespace RestTest {

inline constexpr const char* kAnnaPassword = "correct horse \xC3\xA4&=";
inline constexpr const char* kBenPassword = "ben's password";

class BackendTest : public RestClientTest {
protected:
    static void SetUpTestSuite() {
        server_ = std::make_unique<DevServerProcess>();
        server_->AddUser("anna", kAnnaPassword);
        server_->AddUser("ben", kBenPassword);
        server_->AddAccount("anna", "ANNA-1", "Anna", "Berg");
        server_->AddAccount("anna", "ANNA-2", "Anni", "Berg");
        server_->AddAccount("anna", "ANNA-3", "Ann", "Berg");
        server_->AddAccount("ben", "BEN-1", "Ben", "Olsen");
        server_->Start();
    }
    static void TearDownTestSuite() { server_.reset(); }

    BackendTest() { UseHost(server_->BaseUrl()); }

    static inline std::unique_ptr<DevServerProcess> server_;
};

}  // namespace RestTest
