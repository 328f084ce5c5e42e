/*
 * Prepares log4cplus appender settings and turns such settings into live appenders. The
 * constructor fills five records and sets the path locale for the whole process, but creates no
 * appender. A caller hands a record to createAppender, which looks up the factory by class name,
 * passes the settings on as text properties, then attaches a layout. Failures come back as an
 * empty pointer, not an exception.
 */
#include "ApplicationContextBaseLogBoost.h"

#include <boost/filesystem/path.hpp>
#include <boost/locale/generator.hpp>
#include <log4cplus/helpers/loglog.h>
#include <log4cplus/helpers/property.h>
#include <log4cplus/layout.h>
#include <log4cplus/logger.h>
#include <log4cplus/loglevel.h>
#include <log4cplus/spi/factory.h>

#include <exception>
#include <memory>

namespace veltrano::common {

const char* const kDefaultLogPattern = "%d{%Y.%m.%d %H:%M:%S.%q} %-15.15c %-5.5p - %m%n";

// Copies field by field, so a new setting must be added here too or it silently keeps its old
// value.
void LogAppenderConfig::assign(const LogAppenderConfig& other)
{
    setAppenderClass(other.appenderClass());
    setLayoutClass(other.layoutClass());
    setPattern(other.pattern());
    setFileName(other.fileName());
    setMaxFileSize(other.maxFileSize());
    setMaxBackupIndex(other.maxBackupIndex());
    setSchedule(other.schedule());
    setEnabled(other.enabled());
}

namespace {

// Null for a number outside 0 to 5 makes createAppender leave the Schedule property out.
const char* scheduleName(int schedule)
{
    switch (schedule) {
    case 0: return "MONTHLY";
    case 1: return "WEEKLY";
    case 2: return "DAILY";
    case 3: return "TWICE_DAILY";
    case 4: return "HOURLY";
    case 5: return "MINUTELY";
    default: return nullptr;
    }
}

// Sets only the class, layout and pattern; the rest stays at the member defaults, so a record
// starts out disabled.
void fillRecord(LogAppenderConfig& config, const char* appenderClass)
{
    config.setAppenderClass(appenderClass);
    config.setLayoutClass("log4cplus::PatternLayout");
    config.setPattern(kDefaultLogPattern);
}

} // namespace

void imbueUtf8PathLocale()
{
    // The conversion facets are all a path uses (the other categories would
    // load the locale's collation, date and number formats for nothing).
    // Boost makes them itself: the name need not be a locale of the machine.
    boost::locale::generator generator;
    // Must precede the generator call below, which builds the locale from the categories selected
    // by then.
    generator.categories(boost::locale::codepage_facet);
    boost::filesystem::path::imbue(generator("en_US.UTF-8"));
}

// Does not look at enabled(): the caller decides whether a disabled record gets an appender.
log4cplus::SharedAppenderPtr createAppender(const LogAppenderConfig& config)
{
    auto& registry = log4cplus::spi::getAppenderFactoryRegistry();
    log4cplus::spi::AppenderFactory* factory = registry.get(LOG4CPLUS_STRING_TO_TSTRING(config.appenderClass()));
    // The registry knows only the classes registered in this build; log4cplus offers
    // Win32DebugAppender on Windows alone, for example.
    if (!factory) {
        log4cplus::helpers::getLogLog().error(
            LOG4CPLUS_TEXT("PropertyConfigurator::configureAppenders()- Cannot find AppenderFactory: ")
            + LOG4CPLUS_STRING_TO_TSTRING(config.appenderClass()));
        return log4cplus::SharedAppenderPtr();
    }

    log4cplus::helpers::Properties props;
    // An existing log is continued after a restart, not truncated.
    props.setProperty(LOG4CPLUS_TEXT("Append"), LOG4CPLUS_TEXT("true"));
    // Each event is flushed as it is logged, so the last lines before a crash are not left in a
    // buffer.
    props.setProperty(LOG4CPLUS_TEXT("ImmediateFlush"), LOG4CPLUS_TEXT("true"));
    if (!config.fileName().empty())
        props.setProperty(LOG4CPLUS_TEXT("File"), LOG4CPLUS_STRING_TO_TSTRING(config.fileName()));
    props.setProperty(LOG4CPLUS_TEXT("MaxFileSize"), LOG4CPLUS_STRING_TO_TSTRING(std::to_string(config.maxFileSize())));
    props.setProperty(LOG4CPLUS_TEXT("MaxBackupIndex"), LOG4CPLUS_STRING_TO_TSTRING(std::to_string(config.maxBackupIndex())));
    // For example, schedule 2 becomes "DAILY".
    if (const char* schedule = scheduleName(config.schedule()))
        props.setProperty(LOG4CPLUS_TEXT("Schedule"), LOG4CPLUS_C_STR_TO_TSTRING(schedule));

    log4cplus::SharedAppenderPtr appender;
    try {
        appender = factory->createObject(props);
    } catch (const std::exception& e) {
        log4cplus::helpers::getLogLog().error(
            LOG4CPLUS_TEXT("PropertyConfigurator::configureAppenders()- Error while creating Appender: ")
            + LOG4CPLUS_C_STR_TO_TSTRING(e.what()));
        return log4cplus::SharedAppenderPtr();
    }
    // A factory can also fail without throwing, and setLayout below needs an object.
    if (!appender) {
        log4cplus::helpers::getLogLog().error(
            LOG4CPLUS_TEXT("PropertyConfigurator::configureAppenders()- Failed to create appender: "));
        return log4cplus::SharedAppenderPtr();
    }

    const std::string& layoutClass = config.layoutClass();
    // With an empty layout class the appender keeps the layout it was created with.
    if (!layoutClass.empty()) {
        if (layoutClass == "log4cplus::PatternLayout") {
            appender->setLayout(std::make_unique<log4cplus::PatternLayout>(LOG4CPLUS_STRING_TO_TSTRING(config.pattern())));
        } else if (layoutClass == "log4cplus::TTCCLayout") {
            appender->setLayout(std::make_unique<log4cplus::TTCCLayout>(false, true, true, true));
        } else {
            // Any other name ends up here without an error; the pattern is used by PatternLayout
            // only.
            appender->setLayout(std::make_unique<log4cplus::SimpleLayout>());
        }
    }
    return appender;
}

ApplicationContextBaseLogBoost::ApplicationContextBaseLogBoost()
{
    logLevel_ = log4cplus::INFO_LOG_LEVEL;

    fillRecord(consoleAppenderConfig_, "log4cplus::ConsoleAppender");
    fillRecord(debugAppenderConfig_, "log4cplus::Win32DebugAppender");
    fillRecord(fileAppenderConfig_, "log4cplus::FileAppender");
    fileAppenderConfig_.setFileName("NOXA.log");
    fillRecord(rollingFileAppenderConfig_, "log4cplus::RollingFileAppender");
    rollingFileAppenderConfig_.setFileName("NOXA.log");
    rollingFileAppenderConfig_.setMaxBackupIndex(10);
    // 10 * 1024 * 1024 bytes; with ten backups beside the current file, the logs take roughly 110
    // MB at most.
    rollingFileAppenderConfig_.setMaxFileSize(10485760);
    fillRecord(scheduledRollingFileAppenderConfig_, "log4cplus::RollingFileAppender");
    scheduledRollingFileAppenderConfig_.setFileName("NOXA.log");
    scheduledRollingFileAppenderConfig_.setMaxBackupIndex(10);
    scheduledRollingFileAppenderConfig_.setSchedule(2);

    imbueUtf8PathLocale();
}

ApplicationContextBaseLogBoost::~ApplicationContextBaseLogBoost() = default;

// Succeeds without creating appenders; a derived class overrides it to do real work.
bool ApplicationContextBaseLogBoost::init()
{
    return true;
}

void ApplicationContextBaseLogBoost::shutdown()
{
}

} // namespace veltrano::common
