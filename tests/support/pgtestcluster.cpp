// The tests' own PostgreSQL cluster.
#include "support/pgtestcluster.h"

#include <glob.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "core/server/pgconnection.h"
#include "support/commandrun.h"

namespace jurnal::test {
namespace {

// A port nobody listens on now (the kernel's choice on loopback).
int freePort() {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  if (s < 0) return 0;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof a;
  int port = 0;
  if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &size) == 0)
    port = ntohs(a.sin_port);
  ::close(s);
  return port;
}

constexpr const char* kSuperuser = "jurnal_test";
constexpr const char* kOwner = "postgres";  // who runs the server when the tests run as root

}  // namespace

// Stopping first lets the data folder be removed while no server is writing to it; stop() does
// nothing a second time once the folder name is cleared.
PgTestCluster::~PgTestCluster() {
  stop();
}

std::string PgTestCluster::binaries() {
  glob_t found{};
  std::string best;
  // Each match is a path such as /usr/lib/postgresql/16/bin/initdb, and best stays empty when glob
  // finds none or fails.
  if (::glob("/usr/lib/postgresql/*/bin/initdb", 0, nullptr, &found) == 0) {
    std::vector<std::string> paths(found.gl_pathv, found.gl_pathv + found.gl_pathc);
    // The newest version: the longest, then the greatest, number.
    std::sort(paths.begin(), paths.end(), [](const std::string& a, const std::string& b) {
      // Comparing lengths first puts "16" after "9", which plain text order would reverse; among
      // equal lengths the text order decides.
      return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    best = std::filesystem::path(paths.back()).parent_path().string();
  }
  ::globfree(&found);
  return best;
}

bool PgTestCluster::runAsOwner(const std::string& program, const std::vector<std::string>& args) {
  std::vector<std::string> argv;
  // As root the program is run through runuser as kOwner, so the server and its files belong to
  // that user.
  if (::geteuid() == 0) argv = {"runuser", "-u", kOwner, "--"};
  argv.push_back(m_bin + "/" + program);
  argv.insert(argv.end(), args.begin(), args.end());
  const CommandOutcome r = runCommand(argv);
  // A program that could not start gives exit code -1, so it fails here too; why() then holds its
  // name, then its error output, then its standard output.
  if (r.exitCode != 0) m_why = program + " failed: " + r.err + r.out;
  return r.exitCode == 0;
}

bool PgTestCluster::start() {
  m_bin = binaries();
  if (m_bin.empty()) {
    m_why =
        "PostgreSQL is not installed (no /usr/lib/postgresql/*/bin/initdb): apt install postgresql";
    return false;
  }
  // Checked before any folder is made, so this early failure leaves nothing to clean up.
  if (::geteuid() == 0 && !::getpwnam(kOwner)) {
    m_why = "the tests run as root and there is no user postgres to run the server";
    return false;
  }
  char pattern[] = "/tmp/jurnal-pg-XXXXXX";
  if (!::mkdtemp(pattern)) {
    m_why = "no temporary folder";
    return false;
  }
  m_folder = pattern;
  if (::geteuid() == 0) {
    const passwd* owner = ::getpwnam(kOwner);
    // The data folder is made inside this folder by initdb running as kOwner, so kOwner must own
    // it first.
    if (::chown(m_folder.c_str(), owner->pw_uid, owner->pw_gid) != 0) {
      m_why = "the temporary folder cannot be given to postgres";
      return false;
    }
  }
  // The port stays 0 when no socket could be bound.
  m_port = freePort();
  const std::string data = m_folder + "/data";
  // The -U role becomes the superuser that uri() connects as, with trust for every local
  // connection until pg_hba.conf is rewritten below.
  if (!runAsOwner("initdb", {"-D", data, "-U", kSuperuser, "-A", "trust", "-E", "UTF8",
                             "--locale=C.UTF-8", "--no-sync", "--no-instructions"}))
    return false;
  {
    // Passwords over TCP, trust on the private socket.
    std::ofstream hba(data + "/pg_hba.conf", std::ios::trunc);
    // Overwrites the file initdb wrote before the first start, so the server reads these rules
    // from its start on.
    hba << "local all all trust\nhost all all 127.0.0.1/32 scram-sha-256\n";
  }
  // -k puts the Unix socket in the cluster's folder, which uri() names as its host; the string is
  // kept so startAgain() uses the same socket and port.
  m_options = "-k " + m_folder + " -p " + std::to_string(m_port) +
              " -c listen_addresses=127.0.0.1 -c fsync=off -c lc_messages=C";
  if (!startAgain()) return false;
  // Made over the Unix socket as the superuser, so the new role's password is needed only for the
  // TCP rule.
  return sql("postgres",
             std::string("CREATE ROLE ") + kPasswordUser + " LOGIN PASSWORD '" + kPassword + "'");
}

bool PgTestCluster::startAgain() {
  // -w with -t 60 makes pg_ctl wait up to 60 seconds for the server to accept connections, so
  // running() is true only once it does.
  m_running = runAsOwner("pg_ctl", {"-D", m_folder + "/data", "-l", m_folder + "/server.log", "-o",
                                    m_options, "-w", "-t", "60", "start"});
  return m_running;
}

bool PgTestCluster::stopImmediately() {
  if (!m_running) return false;
  // When pg_ctl fails, m_running stays true, so a later stop() still tries a fast stop.
  if (!runAsOwner("pg_ctl", {"-D", m_folder + "/data", "-m", "immediate", "-w", "stop"}))
    return false;
  m_running = false;
  return true;
}

void PgTestCluster::stop() {
  // Any failure of the fast stop is ignored; the folder goes either way, and the error_code keeps
  // remove_all from throwing.
  if (m_running) runAsOwner("pg_ctl", {"-D", m_folder + "/data", "-m", "fast", "-w", "stop"});
  m_running = false;
  if (!m_folder.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
    m_folder.clear();
  }
}

std::string PgTestCluster::uri(const std::string& database) const {
  return "postgresql://" + std::string(kSuperuser) + "@/" + database + "?host=" + m_folder +
         "&port=" + std::to_string(m_port);
}

std::string PgTestCluster::tcpUri(const std::string& database, const std::string& user) const {
  return "postgresql://" + user + "@127.0.0.1:" + std::to_string(m_port) + "/" + database;
}

bool PgTestCluster::sql(const std::string& database, const std::string& text) {
  PgConnection db;
  // Each call opens its own connection, closed when db goes out of scope.
  Result r = db.connect(uri(database));
  if (r) r = db.run(text);
  if (!r) m_why = r.text();
  return r.ok();
}

std::string PgTestCluster::createDatabase() {
  // The counter grows even when creation fails, so names are log1, log2 and so on, never used
  // twice in one cluster.
  std::string name = "log" + std::to_string(++m_databases);
  // The role with a password may use every test database.
  if (!sql("postgres", "CREATE DATABASE " + name + " OWNER " + kPasswordUser)) return {};
  return name;
}

}  // namespace jurnal::test
