// The cluster of the server's test program, made once before its first test.
#include "server/servertestsupport.h"

namespace jurnal::test {
namespace {

PgTestCluster g_cluster;

class ServerEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { g_cluster.start(); }
  void TearDown() override { g_cluster.stop(); }
};

[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new ServerEnvironment);

}  // namespace

PgTestCluster& serverCluster() {
  return g_cluster;
}

}  // namespace jurnal::test
