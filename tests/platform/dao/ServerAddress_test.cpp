// Which names are server addresses, and that a password never survives into what is shown.
#include "platform/dao/ServerAddress.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace tarvo::dao {
namespace {

TEST(ServerAddress, TellsServerAddressesFromFilePaths) {
  struct Fall {
    const char* name;
    bool server;
  } faelle[] = {
      {"postgresql://buero@server/auftraege", true},
      {"postgres://server/auftraege", true},
      {"POSTGRESQL://server/auftraege", true},
      {"postgresql:///auftraege?host=/run/postgresql", true},
      {"host=server dbname=auftraege", true},
      {"dbname=auftraege", true},
      {"service=buero", true},
      {"  host = server", true},
      {"Auftraege.db", false},
      {"/srv/daten/Auftraege.db", false},
      {"postgresql.db", false},
      {"C:/Daten/Auftraege.db", false},
      {"dateiname=x.db", false},  // not one of libpq's keywords
      {"host", false},
      {"", false},
  };
  for (const auto& fall : faelle) {
    SCOPED_TRACE(fall.name);
    EXPECT_EQ(IsServerAddress(fall.name), fall.server);
  }
}

TEST(ServerAddress, TakesThePasswordOutOfWhatIsShown) {
  struct Fall {
    const char* name;
    const char* gezeigt;
    const char* kennwort;
  } faelle[] = {
      {"postgresql://buero:Geheim%21@server:5433/auftraege?sslmode=require",
       "postgresql://buero@server:5433/auftraege?sslmode=require", "Geheim!"},
      {"postgresql://buero@server/auftraege?password=Geheim&sslmode=verify-full",
       "postgresql://buero@server/auftraege?sslmode=verify-full", "Geheim"},
      {"postgres://:nurKennwort@server/db", "postgres://@server/db", "nurKennwort"},
      {"postgresql://server/auftraege", "postgresql://server/auftraege", ""},
      {"host=server password='mit Leer\\'zeichen' dbname=auftraege", "host=server dbname=auftraege",
       "mit Leer'zeichen"},
      {"password=x host=server", "host=server", "x"},
      {"host=server dbname=auftraege", "host=server dbname=auftraege", ""},
      {"Auftraege.db", "Auftraege.db", ""},
  };
  for (const auto& fall : faelle) {
    SCOPED_TRACE(fall.name);
    EXPECT_EQ(WithoutPassword(fall.name), fall.gezeigt);
    EXPECT_EQ(PasswordOf(fall.name), fall.kennwort);
  }
}

TEST(ServerAddress, AJobsPasswordGoesToLibpqsEnvironment) {
  ::unsetenv("PGPASSWORD");
  EXPECT_EQ(PasswordToEnvironment("Auftraege.db"), "Auftraege.db");
  EXPECT_EQ(std::getenv("PGPASSWORD"), nullptr);
  EXPECT_EQ(PasswordToEnvironment("postgresql://buero:Geheim@server/db"),
            "postgresql://buero@server/db");
  ASSERT_NE(std::getenv("PGPASSWORD"), nullptr);
  EXPECT_STREQ(std::getenv("PGPASSWORD"), "Geheim");
  ::unsetenv("PGPASSWORD");
}

}  // namespace
}  // namespace tarvo::dao
