// One connection to the transceiver through the rig library: open with the settings, read the
// frequency and mode, close. Every call blocks on the rig's port (serial line or TCP), so it
// belongs on a worker thread, never on the window thread. Qt-free: jurnal-cli uses it too.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/rigreading.h"
#include "core/settings/stationsettings.h"

struct s_rig;

namespace jurnal {

struct RigModel {
  int number = 0;
  std::string manufacturer;
  std::string name;
};

class RigConnection final {
 public:
  // How long one exchange with the rig may take before it counts as no answer.
  static constexpr int kTimeoutMs = 800;

  RigConnection() = default;
  ~RigConnection();

  // Call on the window thread before any rig is opened. Opening a rig sets the numeric locale
  // to "C" and back, freeing the name it saved beforehand unless that name is already "C"; the
  // program formats numbers through its own code, so the process keeps "C" for numbers.
  static void prepareProcess();
  RigConnection(const RigConnection&) = delete;
  RigConnection& operator=(const RigConnection&) = delete;

  // Opens the rig; false with a message in Russian when the model is unknown or the port
  // cannot be opened or the rig does not answer.
  bool open(const RigSettings& settings, std::string* error);
  bool isOpen() const { return m_rig != nullptr; }
  // Reads frequency and mode; nullopt with a message when the rig does not answer. A rig that
  // cannot report its mode still gives its frequency, with an empty mode.
  std::optional<RigReading> read(std::string* error);
  // Tunes the current VFO to `hz` and, unless `mode` is empty, sets the rig library's mode of
  // that name ("CW", "USB", "PKTUSB") keeping the rig's passband; false with a message when
  // the rig refuses or does not answer. A mode the rig cannot take leaves the frequency set.
  bool tune(std::int64_t hz, const std::string& mode, std::string* error);
  void close();

 private:
  s_rig* m_rig = nullptr;
};

// Every model the library knows, sorted by manufacturer and name.
std::vector<RigModel> rigModels();

}  // namespace jurnal
