#include "PollTimer.h"

#include <utility>

namespace veltrano::kmqquorvane {

PollTimer::PollTimer(QObject* parent, QString pollInWords)
    : QTimer(parent)
    , m_pollInWords(std::move(pollInWords))
{
}

} // namespace veltrano::kmqquorvane
