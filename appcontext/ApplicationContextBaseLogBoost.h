#pragma once

#include <log4cplus/appender.h>

#include <cstdint>
#include <string>

namespace veltrano::common {

// Settings of one log4cplus appender.
class LogAppenderConfig {
public:
    const std::string& appenderClass() const { return appenderClass_; }
    const std::string& layoutClass() const { return layoutClass_; }
    const std::string& pattern() const { return pattern_; }
    const std::string& fileName() const { return fileName_; }
    uint64_t maxFileSize() const { return maxFileSize_; }
    int maxBackupIndex() const { return maxBackupIndex_; }
    // 0 MONTHLY, 1 WEEKLY, 2 DAILY, 3 TWICE_DAILY, 4 HOURLY, 5 MINUTELY
    int schedule() const { return schedule_; }
    bool enabled() const { return enabled_; }

    void setAppenderClass(std::string value) { appenderClass_ = std::move(value); }
    void setLayoutClass(std::string value) { layoutClass_ = std::move(value); }
    void setPattern(std::string value) { pattern_ = std::move(value); }
    void setFileName(std::string value) { fileName_ = std::move(value); }
    void setMaxFileSize(uint64_t value) { maxFileSize_ = value; }
    void setMaxBackupIndex(int value) { maxBackupIndex_ = value; }
    void setSchedule(int value) { schedule_ = value; }
    void setEnabled(bool value) { enabled_ = value; }

    void assign(const LogAppenderConfig& other);

private:
    std::string appenderClass_;
    std::string layoutClass_;
    std::string pattern_;
    std::string fileName_;
    uint64_t maxFileSize_ = 10485760;
    int maxBackupIndex_ = 0;
    int schedule_ = 1;
    bool enabled_ = false;
};

// The console's layout pattern: date with milliseconds, logger, level, message.
extern const char* const kDefaultLogPattern;

// Builds an appender from its settings through log4cplus's appender factory
// registry. Returns an empty pointer (and reports through log4cplus's internal
// error output) when no appender could be made. Needs log4cplus initialised.
log4cplus::SharedAppenderPtr createAppender(const LogAppenderConfig& config);

// Makes UTF-8 the process-wide conversion of boost::filesystem paths between
// narrow and wide text, whatever the locale settings name.
void imbueUtf8PathLocale();

// Logging base of an application context: prepared appender settings and the
// path locale.
class ApplicationContextBaseLogBoost {
public:
    ApplicationContextBaseLogBoost();
    virtual ~ApplicationContextBaseLogBoost();

    virtual bool init();
    virtual void shutdown();
    virtual std::string configFilePath() = 0;

    const LogAppenderConfig& consoleAppenderConfig() const { return consoleAppenderConfig_; }
    const LogAppenderConfig& debugAppenderConfig() const { return debugAppenderConfig_; }
    const LogAppenderConfig& fileAppenderConfig() const { return fileAppenderConfig_; }
    const LogAppenderConfig& rollingFileAppenderConfig() const { return rollingFileAppenderConfig_; }
    const LogAppenderConfig& scheduledRollingFileAppenderConfig() const { return scheduledRollingFileAppenderConfig_; }
    int logLevel() const { return logLevel_; }

protected:
    LogAppenderConfig consoleAppenderConfig_;
    LogAppenderConfig debugAppenderConfig_;
    LogAppenderConfig fileAppenderConfig_;
    LogAppenderConfig rollingFileAppenderConfig_;
    LogAppenderConfig scheduledRollingFileAppenderConfig_;
    int logLevel_ = 0;
};

} // namespace veltrano::common
