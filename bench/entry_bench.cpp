// Contact form benchmark: the time from the call of UpdateJurnal until its window is shown
// with the contact's values and the defaults filled in, offscreen. Measured for a new contact
// and for a change, with JURNAL already held open by the calling browse (the usual case) and
// with the form opening it itself on a fresh thread.
#include <benchmark/benchmark.h>

#include <memory>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include "core/daytime.h"
#include "core/files/filemanager.h"
#include "core/files/threadfiles.h"
#include "core/settings/globals.h"
#include "entry/updatejurnal.h"
#include "platform/context.h"
#include "platform/dialogunits.h"
#include "platform/errormanager.h"
#include "platform/keyboard/keyboardlayoutfake.h"
#include "platform/runtime.h"
#include "support/testcontact.h"

namespace {

using namespace jurnal;

// One fixed contact serves twice: it is the record inserted once before timing, and it is put back
// into the thread's buffer before each form opens.
JurnalRecord sampleContact() {
  return test::makeContact({.date = dateFromCalendar(2024, 5, 1),
                            .band = 14.074,
                            .radio = "UA3ABC",
                            .uts = timeFromClock(12, 0),
                            .rss = "59",
                            .rsr = "57"});
}

// Finishing the form and then delivering the pending deferred deletions clears away what that
// finish left behind. This runs between iterations, while timing is paused.
void closeForm(UpdateJurnal* form) {
  form->finish(Response::Cancelled);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}

// With browseHoldsFile, one Context opens JURNAL before the loop and keeps it open throughout.
// Otherwise each iteration gets a new Context, created untimed, so the form must open the file
// itself.
void openForms(benchmark::State& state, Request request, bool browseHoldsFile) {
  auto thread = std::make_shared<Context>();
  if (browseHoldsFile) FileManager::jurnal().open(thread->files());
  std::int64_t id = 0;
  {
    ThreadFiles store;
    FileManager::jurnal().open(store);
    store.jurnal = sampleContact();
    FileManager::jurnal().insert(store, &id);
    FileManager::jurnal().close(store);
  }
  // Only constructing the form, the Runtime call and reaching its window are timed.
  for (auto _ : state) {
    if (!browseHoldsFile) {
      state.PauseTiming();
      thread = std::make_shared<Context>();
      state.ResumeTiming();
    }
    thread->files().jurnal = sampleContact();
    thread->files().jurnalId = id;
    globals().request = request;
    auto* form = new UpdateJurnal(thread);
    Runtime::instance().call(nullptr, form);
    // Keeps the call to window() from being optimised away.
    benchmark::DoNotOptimize(form->window());
    state.PauseTiming();
    closeForm(form);
    state.ResumeTiming();
  }
  if (browseHoldsFile) FileManager::jurnal().close(thread->files());
}

void BM_OpenNewContact(benchmark::State& state) {
  openForms(state, Request::Insert, true);
}
void BM_OpenChange(benchmark::State& state) {
  openForms(state, Request::Change, true);
}
void BM_OpenNewContactOpeningTheFile(benchmark::State& state) {
  openForms(state, Request::Insert, false);
}

// Real time, not this thread's processor time, because the figure is the wall clock from the call
// until the window is shown.
BENCHMARK(BM_OpenNewContact)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenChange)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenNewContactOpeningTheFile)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // Closing each form's window must not end the application between iterations.
  app.setQuitOnLastWindowClosed(false);
  installFontSubstitutions();
  // The log is created in a temporary folder that is removed when dir goes out of scope.
  QTemporaryDir dir;
  QDir::setCurrent(dir.path());
  ErrorManager::instance().setCaptureMode(true);
  // The fake layout stays current for the whole run and is unset before it is destroyed.
  KeyboardLayoutFake keyboard;
  KeyboardLayout::setCurrent(&keyboard);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  KeyboardLayout::setCurrent(nullptr);
  return 0;
}
