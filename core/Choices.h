#pragma once

namespace nachtwerk {

// How the moment is given.
enum class ScheduleMode { Zeit, Taeglich, Countdown };

// What happens when the schedule fires.
enum class ExpiryAction { Ausschalten, Standby, Ruhezustand, Wecker, Programm };

}  // namespace nachtwerk
