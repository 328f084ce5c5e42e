#pragma once

// The locale steps of the entry point: a process that starts under any
// LANG / LC_* settings, and one language for the window's texts and dates.

#include <QLocale>
#include <QString>

class QTranslator;

namespace veltrano::kmqquorvane {

// Before the application object exists (and before any thread): sets the C
// library's locale from the environment, as the application object would.
// A category whose locale this machine does not provide (a name never
// generated here, a typing error) gets C.UTF-8 instead, so that file names
// and other text stay UTF-8, and the first use of the C++ environment
// locale (boost::filesystem takes it before its paths are made UTF-8) gets
// the same fallback instead of an exception. Says once in the log what fell
// back; returns that text, empty when the settings were usable.
QString prepareProcessLocale();

// The language the window's texts are shown in, as a locale for its dates
// and numbers: the catalogue's language when a catalogue translates
// anything, otherwise the language the texts are written in (English, as
// the C locale). The desktop's own locale serves when its language is that
// one, so its regional formats stay.
QLocale windowLocale(const QLocale& system, const QTranslator* catalogue);

// After the application object exists and before any widget: loads the
// catalogue of the system locale's languages from ":/translations/qm",
// installs it (the translator stays the caller's), and makes the window's
// locale the default one, which the date and time edits and every date the
// console renders use. Returns that locale.
QLocale installTranslation(QTranslator& translator);

} // namespace veltrano::kmqquorvane
