#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Choices.h"
#include "Controls.h"
#include "FileMessages.h"
#include "Notices.h"
#include "RadioGroup.h"
#include "ScheduleRequest.h"
#include "Services.h"
#include "SpinEdit.h"
#include "TrayIcon.h"
#include "WakeAlarm.h"
#include "WindowTimer.h"

namespace nachtwerk {

class TAboutBox;
class TEndeForm;

// The main window: it owns the whole schedule state as plain control values,
// and its handlers are the program's behaviour. The view shows these values
// and passes input back as calls to the handlers.
class TMainForm {
public:
    explicit TMainForm(const Services& services);
    TMainForm(const TMainForm&) = delete;
    TMainForm& operator=(const TMainForm&) = delete;

    // Wired by start-up once the other two windows exist.
    void setAboutBox(TAboutBox& aboutBox) { aboutBox_ = &aboutBox; }
    void setEndeForm(TEndeForm& endeForm) { endeForm_ = &endeForm; }

    // --- Controls (names as in the window's layout) ---
    WindowState window{false, 0, "Nachtwerk 3.0"};

    Label Label1;  // clock: "18:05:09 Uhr"
    Label Label2;  // clock: "24.12.2025"

    GroupBox grZeit{" Ausschalt-Zeit ", true};
    DateField dtKalender;
    SpinEdit spStunde{0, 23, 2, "15"};
    SpinEdit spMinute{0, 59, 2, "15"};
    GroupBox grCountdown{"Countdown", false};
    SpinEdit spCountdown{1, 1439, 4, "1"};

    RadioButton aus{"Aus", "Ausschalten"};
    RadioButton stby{"Stby", "Standby"};
    RadioButton ruhe{"Ruhezust.", "Ruhezustand"};
    RadioButton weckerRB{"Wecker", "Wecker"};
    RadioButton programmRB{"Programm", "Programm starten"};
    RadioGroup actionGroup;

    RadioButton rbZeit{"Zeit", ""};
    RadioButton rbDayly{"t\xC3\xA4gl.", ""};
    RadioButton rbCountdown{"Countdown", ""};
    RadioGroup modeGroup;

    Label Label7{"Label7", false};  // the program to start; never shown
    WavePlayer Waveplayer;
    OpenDialogState OpenDialog;

    ProgressBar prCountdown;
    TrayIcon abfTrayIcon;

    // The clock and the Zeit and daily polls read only the clock's seconds
    // and coarser, so their ticks are paced by the clock's seconds; the
    // seconds tick and the countdown poll count from OK.
    WindowTimer Timer;        // clock, 1000 ms, always running
    WindowTimer tmSekunden;   // seconds, 1000 ms
    WindowTimer tmCountdown;  // poll: 500 / 100 / 60000 ms by mode

    // Set when the program is to end ("Beenden", the main window closed, the
    // session's end); from then on no event reaches the windows.
    bool closeRequested = false;

    // The notice before a power action; the view shows and withdraws it.
    Notice notice;
    // Told once per session, when a schedule cannot wake the computer; never withdrawn.
    Notice wakeNotice;

    // --- Choices read from the radio buttons ---
    ScheduleMode scheduleMode() const;
    ExpiryAction expiryAction() const;
    bool armed() const { return tmSekunden.enabled() && tmCountdown.enabled(); }

    // --- Schedule state and mode panels ---
    void FormCreate();
    void rbZeitClick();
    void rbDaylyClick();
    void rbCountdownClick();
    void dtKalenderCloseUp();
    void spCountdownKeyPress(char& key);
    void spCountdownChange();
    void spStundeChange();

    // --- Arming and disarming ---
    // A power action is armed only once the system has answered whether it
    // can be done; Stop, another OK or the end of the program void the wait.
    void btOKClick();
    void btStopClick();
    // Voids an arming that still waits for the system's answer.
    void cancelPendingArming() {
        ++armingAttempts_;
        decideCommandArming("");
    }
    // Arms as btOKClick does, for a command from outside the window: decided
    // hears once whether it armed when that is decided (the system's answer,
    // a refusal, a Stop, another arming), with the check's messages and any
    // error as text in place of message boxes (unless inBoxes).
    // A stillWanted that says false when the arming would happen arms nothing.
    using ArmingDecided = std::function<void(bool armed, const std::string& messages)>;
    void armForCommand(bool inBoxes, std::function<bool()> stillWanted, ArmingDecided decided);

    // --- Commands from outside the window: the command line, the notices ---
    // Takes the given values into the fields as choosing them in the window would; saves nothing.
    void applyRequest(const ScheduleRequest& request);
    // Moves the pending moment on by whole minutes; false, and nothing changed,
    // when nothing is armed. Saves nothing.
    bool postpone(int minutes);
    PendingSchedule pending() const;
    // The warning window counts down to the action.
    bool warningCounting() const;
    int warningSecondsLeft() const;
    // Ends the warning count as its "Abbrechen" does: nothing runs.
    void cancelWarning();
    // Brings the counting warning window to the front.
    void showWarning();
    // Arms the chosen action and mode for the moment minutes from now (a
    // Zeit or daily moment on the next whole minute after that), without a
    // check and without saving: a postponement of a warning that was ended.
    void armIn(int minutes);
    // A message of the program's own checks, in a box.
    void tellInBox(const std::string& text);
    // True while the settings are first loaded; a box it shows is the start-up's.
    bool inStartupLoad = false;
    // Brings the system's wake in step with the schedule: a Zeit or daily
    // alarm or program wakes the computer shortly before its moment, and
    // keeps that wake through the warning until its action has run.
    void followWake();
    // Whether arming with these values taken would reject the Zeit moment as past.
    bool momentPast(const ScheduleRequest& request) const;
    // The alarm's sound or the program, with these values taken, when the
    // action cannot use it as its service sees it; arming refuses it.
    std::optional<ActionFile> unusableActionFile(const ScheduleRequest& request = {}) const;

    // --- Ticks ---
    void TimerTimer();
    void tmSekundenTimer();
    void tmCountdownTimer();
    void Countdown();

    // Tells the timers which ticks change nothing anyone can see, so that
    // the program wakes only when a shown text or picture can change or the
    // moment can come; called after every event.
    void planTickHolds();

    // --- Settings file ---
    void IniFileLaden();
    void IniFileSpeichern();
    // The settings file's full path, worked out anew for every load and save.
    std::string settingsPath() const;

    // --- Sound and program selection ---
    void Image1Click();
    void weckerRBClick();
    void programmRBClick();

    // --- Shell: buttons, tray icon and its menu ---
    void btInfoClick();
    void btBeendenClick();
    void abfTrayIconClick();
    void ffnen1Click();
    void startClick();
    // The tray menu's entries, through the entry every command goes through.
    void trayOpenClick();
    void trayStartClick();
    void trayStopClick();
    // The notification area came back after it had gone (its host restarted).
    void trayCreatedAgain();

    const Services& services() const { return services_; }

private:
    struct HourMinute {
        int hour;
        int minute;
    };

    void fire();
    // Arming proper, once any check has answered; false when the moment or
    // the action's file was rejected.
    bool arm(bool save = true);

    void armChecked(PowerAction action, PowerAvailability availability);
    // Arming after the system's answer; false when nothing was armed.
    bool armAsAnswered(PowerAction action, PowerAvailability availability);
    // Runs one way of arming (true when it armed); an arming for a command is
    // decided after it, and its errors go to the command.
    void decideAfter(const std::function<bool()>& arming);
    // A message of arming: in a box, or to the command that armed.
    void tellArming(const std::string& text);
    void decideCommandArming(const std::string& error, bool armedByIt = false);
    // Hour and minute read from the clock's time text, as the rules read them.
    HourMinute clockHourMinute() const;
    // The tooltip that arming sets for the chosen mode.
    std::string armingHint() const;
    // The moment of a Zeit schedule as a time of day, from the fields read and clamped.
    int momentOfDay() const;
    // Whether the next seconds tick would change the tooltip or the tray picture, by the clock now.
    bool nextSecondsTickChangesTray();
    // The wall moment (UTC milliseconds) before which a Zeit or daily poll cannot fire.
    std::int64_t firingPossibleFrom() const;
    // Last minute of a schedule: the seconds left in the tooltip, the clock-face picture.
    void showRemainingSeconds(int remainingSeconds);
    // Seconds tick of a schedule by hour and minute, within the set hour.
    void showTimeToMoment(const HourMinute& now, int remainingSeconds);
    std::string messageTitle() const;
    // The tooltip and picture of the seconds tick, for the seconds left in this minute.
    void showScheduleHint(int remainingSeconds);
    // The next moment a daily or Zeit schedule fires, by the wall clock.
    LocalDateTime wallMoment() const;
    std::int64_t millisecondsToMoment() const;
    // Notices: planned at arming, sent by the ticks, withdrawn by stop, firing and postponing.
    void planNotices();
    void sendDueNotice(std::int64_t millisecondsToMoment);
    void withdrawNotice();
    // The wake the armed schedule wants now (UTC milliseconds), or none.
    std::optional<std::int64_t> wantedWake() const;
    void tellWakeRefused();

    const Services& services_;
    TAboutBox* aboutBox_ = nullptr;
    TEndeForm* endeForm_ = nullptr;
    // Counts the arming attempts, so that only the latest one's answer arms.
    unsigned armingAttempts_ = 0;
    // Answers that come after the window is gone find this expired.
    std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
    // A command's arming that waits to be decided, with the messages told so far.
    struct CommandArming {
        ArmingDecided decided;
        bool inBoxes;
        std::function<bool()> stillWanted;
        std::string messages;
    };
    std::optional<CommandArming> commandArming_;
    NoticePlan noticePlan_;
    WakeAlarm wakeAlarm_;
};

}  // namespace nachtwerk
