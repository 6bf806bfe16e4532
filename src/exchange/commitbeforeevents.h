// Ending each time slice of an import with a commit: while on, any event the application is
// about to deliver first hands the pending additions to `commit`, so that windows reading the
// log in between see every contact added so far and no transaction outlives its slice.
#pragma once

#include <functional>

#include <QObject>

namespace jurnal {

class CommitBeforeEvents final : public QObject {
 public:
  // `commit` is called before an event only while `pending` says something waits.
  CommitBeforeEvents(std::function<bool()> pending, std::function<void()> commit);
  ~CommitBeforeEvents() override;

  void setOn(bool on);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<bool()> m_pending;
  std::function<void()> m_commit;
  bool m_on = false;
};

}  // namespace jurnal
