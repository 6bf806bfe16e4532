// A PostgreSQL cluster of the tests' own: initdb into a temporary folder, started with pg_ctl on
// a free port, listening on a Unix socket in that folder (trust for the tests' superuser) and on
// 127.0.0.1 (scram-sha-256 passwords, for the tests of a refused password), stopped with
// `pg_ctl stop -m fast` and removed at the end. Run as the user postgres where the tests run as
// root (the server refuses to run as root). Where PostgreSQL's binaries are absent, start()
// fails and says why, so a test can skip with that message.
#pragma once

#include <string>
#include <vector>

namespace jurnal::test {

class PgTestCluster {
 public:
  // A role that logs in over TCP with a password, and its password.
  static constexpr const char* kPasswordUser = "op1";
  static constexpr const char* kPassword = "secret-73";

  PgTestCluster() = default;
  ~PgTestCluster();
  PgTestCluster(const PgTestCluster&) = delete;
  PgTestCluster& operator=(const PgTestCluster&) = delete;

  // Makes and starts the cluster; false with why() set when it cannot.
  bool start();
  void stop();
  bool running() const { return m_running; }
  const std::string& why() const { return m_why; }
  int port() const { return m_port; }

  // A fresh empty database; its name.
  std::string createDatabase();
  // The URI of `database` over the Unix socket, as the tests' superuser (no password).
  std::string uri(const std::string& database) const;
  // The URI of `database` over TCP on 127.0.0.1 as `user` (the password is not in it).
  std::string tcpUri(const std::string& database, const std::string& user) const;
  // Runs `sql` in `database` as the superuser; false (with the server's words in why()) when
  // it failed.
  bool sql(const std::string& database, const std::string& sql);

  // Stops the server at once, as a crash or a pulled cable would (`pg_ctl stop -m immediate`),
  // and starts it again on the same port; false (why() set) when it could not.
  bool stopImmediately();
  bool startAgain();

  // The folder of the newest installed PostgreSQL's programs ("" when none).
  static std::string binaries();

 private:
  bool runAsOwner(const std::string& program, const std::vector<std::string>& args);

  std::string m_folder;
  std::string m_bin;
  std::string m_why;
  std::string m_options;  // the server's options, for a start again
  int m_port = 0;
  int m_databases = 0;
  bool m_running = false;
};

}  // namespace jurnal::test
