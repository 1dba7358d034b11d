#include "Nachtwerk.h"

// Placeholder until start-up is built.
namespace nachtwerk {
Nachtwerk::Nachtwerk(const Services& services)
    : services(services),
      dispatcher(services.messageBoxes, programTitle(services.programLocation.executablePath())),
      MainForm(this->services),
      AboutBox(this->services),
      EndeForm(this->services, MainForm) {}
}  // namespace nachtwerk
