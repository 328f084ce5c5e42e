#pragma once

// Stand-in for the server's main administration service ("qv"): version and
// capability flags, the administrator logon, the server certificate, the
// configuration bundle (server settings, Wake-on-LAN, backups, KDC proxy),
// the port check, manual backups and the server's own user database.
//
// Every handler takes the context lock for the whole call; so do the test
// accessors below, which may be called from a test thread while the server
// runs.

#include "StandinService.h"
#include "main/MainCertificates.h"

#include "QuorvaneService.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace quorvane::standin {

class MainStandin : public StandinService, public veltrano::thrift::QuorvaneServiceIf {
public:
    explicit MainStandin(StandinContext& context);

    std::string name() const override { return "qv"; }
    std::shared_ptr<apache::thrift::TProcessor> processor() override;
    // Sample data back, including the sample certificate; the admin account
    // and issued tokens live in the context and are left alone.
    void reset() override;

    // --- scripting and inspection for tests -----------------------------------
    // The account logon accepts; forwards to StandinContext::setAdminAccount.
    // No password is built in: without one set, every logon is refused.
    void setAdminAccount(const std::string& user, const std::string& domain, const std::string& password);

    // What getVersion answers (version 2 and the sample's capability flags
    // unless a test sets others).
    veltrano::thrift::VersionInfo versionInfo() const;
    void setVersionInfo(const veltrano::thrift::VersionInfo& info);

    // The stored configuration bundle, as getAllData answers it.
    veltrano::thrift::AllData allData() const;
    void setAllData(const veltrano::thrift::AllData& data);
    int saveAllDataCount() const;

    // The user database as stored; passwords are kept apart (see storedPassword)
    // and never sent back to a client.
    veltrano::thrift::common::QVUserDatabase userDatabase() const;
    void setUserDatabase(const veltrano::thrift::common::QVUserDatabase& database);
    // The password last set for a user (by name), empty when none.
    std::string storedPassword(const std::string& userName) const;
    // The reset flag of the last saveUserDatabase call that was stored.
    bool lastResetAllData() const;

    ServerCertificate certificate() const;
    void setCertificate(const ServerCertificate& certificate);

    // --- QuorvaneServiceIf ---------------------------------------------------------
    void getVersion(veltrano::thrift::VersionInfo& _return) override;
    void logon(std::string& _return, const veltrano::thrift::common::LoginAuthInfo& authinfo, bool AdminAccess) override;
    void createSelfSignedCertificate(std::string& _return, const std::string& authToken,
        const std::string& certHostName) override;
    void uploadCertificatePEM(std::string& _return, const std::string& authToken, const std::string& certfile,
        const std::string& keyfile, const std::string& chainfile, const std::string& certpassword,
        const std::string& keypassword, const std::string& chainpassword) override;
    void uploadCertificatePFX(std::string& _return, const std::string& authToken, const std::string& certfile,
        const std::string& password) override;
    void getCertificateInfo(veltrano::thrift::common::CertInfo& _return, const std::string& authToken) override;
    void downloadCertificate(std::string& _return, const std::string& authToken) override;
    void downloadChain(std::string& _return, const std::string& authToken) override;
    void downloadCertificateAsDER(std::string& _return, const std::string& authToken) override;
    void getAllData(veltrano::thrift::AllData& _return, const std::string& authToken) override;
    void saveAllData(const std::string& authToken, const veltrano::thrift::AllData& data) override;
    void checkPort(veltrano::thrift::checkPortResult& _return, const std::string& authToken, int16_t port) override;
    void getInfo(veltrano::thrift::ServerInfo& _return, const std::string& authToken) override;
    void manualBackup(veltrano::thrift::backupResult& _return, const std::string& authToken) override;
    void getUserDatabase(veltrano::thrift::common::QVUserDatabase& _return, const std::string& authToken) override;
    void saveUserDatabase(const std::string& authToken, const veltrano::thrift::common::QVUserDatabase& config,
        bool resetAllData) override;
    int32_t ping(int32_t pong) override;

private:
    StandinContext& context_;
    veltrano::thrift::VersionInfo version_;
    veltrano::thrift::AllData data_;
    veltrano::thrift::common::QVUserDatabase users_;
    std::map<int32_t, std::string> passwords_; // user id -> password
    ServerCertificate certificate_;
    ServerCertificate sampleCertificate_;
    int saveAllDataCount_ = 0;
    bool lastResetAllData_ = false;
};

std::unique_ptr<StandinService> makeMainStandin(StandinContext& context);

// The 15 characters a user or group name of the user database must not hold.
extern const char kForbiddenAccountNameChars[];

} // namespace quorvane::standin
