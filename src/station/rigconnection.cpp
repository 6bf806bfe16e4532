// The rig library's C interface behind one small class.
#include "station/rigconnection.h"

#include <hamlib/rig.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace jurnal {

void RigConnection::prepareProcess() {
  std::setlocale(LC_NUMERIC, "C");
}

namespace {

// Bytes the rig's port delivered on this thread since the last exchange began. The library
// reports a rig that answers only what it cannot make out as a time-out, as it does a silent
// one; its trace of each read tells the two apart.
thread_local long g_received = 0;

// Takes the library's diagnostics instead of stderr: prints nothing, counts what was read
// ("...(): RX 15 characters", "...: Timed out 0.8 seconds after 3 chars").
int watchReads(enum rig_debug_level_e, rig_ptr_t, const char* format, va_list args) {
  if (!format || (!std::strstr(format, "RX ") && !std::strstr(format, " chars"))) return 0;
  char text[256];
  std::vsnprintf(text, sizeof text, format, args);
  for (const char* marker : {"RX ", "after "}) {
    if (const char* at = std::strstr(text, marker)) {
      const long n = std::strtol(at + std::strlen(marker), nullptr, 10);
      if (n > 0) g_received += n;
    }
  }
  return 0;
}

// Backends are loaded once per process.
void initLibrary() {
  static std::once_flag once;
  std::call_once(once, [] {
    rig_set_debug_callback(watchReads, nullptr);
    rig_set_debug(RIG_DEBUG_TRACE);
    rig_load_all_backends();
  });
}

bool setConf(RIG* rig, const char* name, const std::string& value) {
  const token_t token = rig_token_lookup(rig, name);
  return token != RIG_CONF_END && rig_set_conf(rig, token, value.c_str()) == RIG_OK;
}

// The reason in the user's words for the codes a port or a silent rig gives; the library's
// own short text for the rest. A time-out after the rig sent something is an answer that could
// not be understood, not silence.
std::string libraryError(int code) {
  switch (code < 0 ? -code : code) {
    case RIG_ETIMEOUT:
      if (g_received > 0) return "непонятный ответ трансивера";
      return "трансивер не отвечает";
    case RIG_EIO:
      return "порт не открывается или соединение закрыто";
    case RIG_EPROTO:
      return "непонятный ответ трансивера";
    case RIG_ENIMPL:
    case RIG_ENAVAIL:
      return "модель не умеет читать частоту";
    case RIG_EINVAL:
      return "неверный порт или параметр";
    default:
      break;
  }
  const char* text = rigerror2(code);
  std::string s = text ? text : "";
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
  return s;
}

}  // namespace

RigConnection::~RigConnection() {
  close();
}

bool RigConnection::open(const RigSettings& settings, std::string* error) {
  close();
  initLibrary();
  if (!settings.enabled()) {
    if (error) *error = "трансивер не выбран";
    return false;
  }
  RIG* rig = rig_init(static_cast<rig_model_t>(settings.model));
  if (!rig) {
    if (error) *error = "модель трансивера " + std::to_string(settings.model) + " неизвестна";
    return false;
  }
  if (!settings.device.empty()) setConf(rig, "rig_pathname", settings.device);
  if (settings.speed > 0) setConf(rig, "serial_speed", std::to_string(settings.speed));
  // One try per exchange: the poller itself retries once a second, and a long chain of
  // library retries would only delay the "no link" message.
  setConf(rig, "timeout", std::to_string(kTimeoutMs));
  setConf(rig, "retry", "0");
  g_received = 0;
  const int rc = rig_open(rig);
  if (rc != RIG_OK) {
    if (error) *error = "нет связи с трансивером (" + libraryError(rc) + ")";
    rig_cleanup(rig);
    return false;
  }
  // Read the rig itself every time, never the library's cache: a frequency changed on the
  // rig must show within the next poll.
  rig_set_cache_timeout_ms(rig, HAMLIB_CACHE_ALL, 0);
  m_rig = rig;
  return true;
}

std::optional<RigReading> RigConnection::read(std::string* error) {
  if (!m_rig) {
    if (error) *error = "нет связи с трансивером";
    return std::nullopt;
  }
  freq_t freq = 0;
  g_received = 0;
  const int rc = rig_get_freq(m_rig, RIG_VFO_CURR, &freq);
  if (rc != RIG_OK) {
    if (error) *error = "нет связи с трансивером (" + libraryError(rc) + ")";
    return std::nullopt;
  }
  RigReading reading;
  reading.hz = std::llround(freq);
  rmode_t mode = RIG_MODE_NONE;
  pbwidth_t width = 0;
  if (rig_get_mode(m_rig, RIG_VFO_CURR, &mode, &width) == RIG_OK && mode != RIG_MODE_NONE) {
    const char* name = rig_strrmode(mode);
    if (name) reading.mode = name;
  }
  return reading;
}

bool RigConnection::tune(std::int64_t hz, const std::string& mode, std::string* error) {
  if (!m_rig) {
    if (error) *error = "нет связи с трансивером";
    return false;
  }
  g_received = 0;
  const int rc = rig_set_freq(m_rig, RIG_VFO_CURR, static_cast<freq_t>(hz));
  if (rc != RIG_OK) {
    if (error) *error = "нет связи с трансивером (" + libraryError(rc) + ")";
    return false;
  }
  if (mode.empty()) return true;
  const rmode_t wanted = rig_parse_mode(mode.c_str());
  if (wanted == RIG_MODE_NONE) return true;
  const int modeRc = rig_set_mode(m_rig, RIG_VFO_CURR, wanted, RIG_PASSBAND_NOCHANGE);
  if (modeRc != RIG_OK && error) *error = "вид работы не установлен (" + libraryError(modeRc) + ")";
  return modeRc == RIG_OK;
}

void RigConnection::close() {
  if (!m_rig) return;
  rig_close(m_rig);
  rig_cleanup(m_rig);
  m_rig = nullptr;
}

std::vector<RigModel> rigModels() {
  initLibrary();
  std::vector<RigModel> models;
  rig_list_foreach(
      [](const struct rig_caps* caps, rig_ptr_t data) -> int {
        auto* list = static_cast<std::vector<RigModel>*>(data);
        list->push_back({static_cast<int>(caps->rig_model), caps->mfg_name ? caps->mfg_name : "",
                         caps->model_name ? caps->model_name : ""});
        return 1;  // go on
      },
      &models);
  std::sort(models.begin(), models.end(), [](const RigModel& a, const RigModel& b) {
    if (a.manufacturer != b.manufacturer) return a.manufacturer < b.manufacturer;
    if (a.name != b.name) return a.name < b.name;
    return a.number < b.number;
  });
  return models;
}

}  // namespace jurnal
