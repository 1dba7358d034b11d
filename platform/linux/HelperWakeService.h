#pragma once

#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QString>
#include <functional>
#include <string>

#include "WakeService.h"

namespace nachtwerk {

// Wakes the computer through the helper nachtwerk-wake, which holds an alarm
// timer of the kernel (CLOCK_REALTIME_ALARM) for the moment. The helper has
// the right to do so (CAP_WAKE_ALARM, set by the package) and nothing else;
// it ends at the moment or when its standard input, a pipe from here, closes:
// on cancel, and when this program ends in any way. A helper that cannot be
// started or ends with an error refuses the wake.
class HelperWakeService : public QObject, public WakeService {
public:
    using AnswerRunner = std::function<void(const std::function<void()>& answer)>;

    // helperPath: the helper's full path; empty when there is none.
    explicit HelperWakeService(QString helperPath, QObject* parent = nullptr);
    ~HelperWakeService() override;

    // The helper beside the executable (a build folder, an unpacked folder),
    // else the installed one (libexec/nachtwerk/ beside bin/); empty when
    // neither is there.
    static QString findHelper(const std::string& programFolder);
    // Refusals that come later run through this, as events of their own.
    void setAnswerRunner(AnswerRunner runner) { runner_ = std::move(runner); }

    void wakeAt(std::int64_t utcMilliseconds, std::function<void()> refused) override;
    // Linux leaves a computer woken by an alarm timer awake; an idle suspend of
    // the desktop comes long after the minute before the moment.
    void stayAwake() override {}
    void cancel() override;

private:
    void refuse(const std::function<void()>& refused);

    QString helperPath_;
    AnswerRunner runner_;
    QPointer<QProcess> helper_;
};

}  // namespace nachtwerk
