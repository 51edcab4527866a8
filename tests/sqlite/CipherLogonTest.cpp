/*
 * Checks the password cipher and the Sqlite logon option through loading, validation, connection
 * and storage. Options come from command-line pairs, an ini session section or the registry.
 * TDBObjectFactory("Sqlite") supplies the connection and logon objects used for each way of
 * logging on. Logon is TTempDbTest, whose dbPath_ is an existing database and whose dir_ is a
 * temporary folder.
 */
#include <fstream>

#include "TestDb.h"
#include "infra/Exception.h"
#include "infra/IniFile.h"
#include "infra/Registry.h"
#include "sqlite/DBLogon.h"
#include "sqlite/DBObjectFactory.h"
#include "sqlite/LogonForm.h"
#include "sqlite/PasswordCipher.h"
#include "sqlite/SqliteDBLogonOption.h"

using Logon = TTempDbTest;

TEST(PasswordCipher, RoundTripsAndRejectsBadInput) {
  // Each case, the empty password included, must give upper-case hex whose length is a multiple of
  // 16 digits, that is whole 8-byte blocks, and must decrypt back to the same text.
  for (std::string p : {"", "a", "12345678", "longer password!", "caf\xC3\xA9"}) {
    std::string hex = TPasswordCipher::Encrypt(p);
    EXPECT_EQ(hex.size() % 16, 0u) << p;
    EXPECT_EQ(hex.find_first_not_of("0123456789ABCDEF"), std::string::npos);
    EXPECT_EQ(TPasswordCipher::Decrypt(hex), p);
  }
  EXPECT_NE(TPasswordCipher::Encrypt("secret"), "secret");
  try {
    // A password ending in a NUL byte is rejected with this exact message.
    TPasswordCipher::Encrypt(std::string("ab\0", 3));
    FAIL();
  } catch (const EError& e) {
    EXPECT_STREQ(e.what(), "Error: the last char is NULL char.");
  }
  try {
    // "0G" holds a non-hex digit and is refused.
    TPasswordCipher::Decrypt("0G");
    FAIL();
  } catch (const EError& e) {
    EXPECT_STREQ(e.what(), "Error: not a Hex String");
  }
}

TEST(PasswordCipher, KeySeedIsASetting) {
  std::string hex = TPasswordCipher::Encrypt("secret");
  // The key seed changes the cipher text. Setting it back to "" gives the earlier output again, so
  // later tests see the default key.
  TPasswordCipher::SetKeySeed("other");
  EXPECT_NE(TPasswordCipher::Encrypt("secret"), hex);
  TPasswordCipher::SetKeySeed("");
  EXPECT_EQ(TPasswordCipher::Encrypt("secret"), hex);
}

TEST_F(Logon, CommandLineValuesWithFallbacks) {
  TSqliteDBLogonOption o;
  TNameValueList params;
  // Surrounding spaces are trimmed from values.
  params.Add("database", " " + dbPath_ + " ");
  params.Add("password", "pw");
  o.LoadFromCmdLine(params);
  EXPECT_EQ(o.Database, dbPath_);
  EXPECT_EQ(o.Password, "pw");
  EXPECT_EQ(o.UseUnicode, "False");
  // When the "sqlite_"-prefixed names are present they win over the plain ones. " TRUE " is
  // trimmed and lower-cased to "true".
  params.SetValue("sqlite_database", "/x.db");
  params.SetValue("sqlite_unicode", " TRUE ");
  o.LoadFromCmdLine(params);
  EXPECT_EQ(o.Database, "/x.db");
  EXPECT_EQ(o.UseUnicode, "true");
  // The prefixed names are written back, each quoted and preceded by a space.
  EXPECT_EQ(o.GetCmdLineText(), " sqlite_database=\"/x.db\" sqlite_password=\"pw\" sqlite_unicode=\"true\"");
  EXPECT_EQ(o.GetRegistryKey(), "Software\\Orvanto\\SqliteList");
  EXPECT_EQ(o.GetLogText(), "DBType: Sqlite, UseSSH: False, UseUnicode: true");
}

TEST_F(Logon, ValidateMessages) {
  TSqliteDBLogonOption o;
  // An empty Database and a missing file each fail with their own message in Message.
  EXPECT_FALSE(o.Validate());
  EXPECT_EQ(o.Message, "Please choose Sqlite file.");
  o.Database = "/no/such.db";
  EXPECT_FALSE(o.Validate());
  EXPECT_EQ(o.Message, "File /no/such.db not exists.");
  o.Database = dbPath_;
  EXPECT_TRUE(o.Validate());
}

TEST_F(Logon, FromCommandLineConnectsOrRaisesWithTheDatabase) {
  TDBObjectFactory factory("Sqlite");
  EXPECT_EQ(factory.GetConnection()->ProviderName(), "SQLite");
  EXPECT_EQ(factory.GetConnection()->Option("Direct"), "True");
  TNameValueList params;
  params.Add("sqlite_database", dbPath_);
  // LogonFromCmdLine returns true once connected, and the connection text is then the database
  // path.
  EXPECT_TRUE(factory.GetLogon()->LogonFromCmdLine(params));
  EXPECT_EQ(factory.GetLogon()->GetConnectionText(), dbPath_);
  factory.GetLogon()->Disconnect();
  EXPECT_FALSE(factory.GetLogon()->IsConnected());
  std::string missing = (dir_ / "no" / "such" / "x.db").string();
  params.SetValue("sqlite_database", missing);
  try {
    factory.GetLogon()->LogonFromCmdLine(params);
    FAIL();
  } catch (const EError& e) {
    // The failure message starts with the path that could not be opened.
    EXPECT_EQ(std::string(e.what()).rfind("Can not via cmd login database " + missing + ". ", 0), 0u) << e.what();
  }
}

TEST_F(Logon, FormAndMessagesGoThroughTheFormHandedIn) {
  TDBObjectFactory factory("Sqlite");
  TDBLogon& logon = *factory.GetLogon();
  // With no form handed in, LogonWithForm returns false at once.
  EXPECT_FALSE(logon.LogonWithForm());  // the command line hands none: nobody is asked
  struct TForm : TLogonForm {
    std::vector<int> Modes;
    std::vector<std::string> Messages;
    bool Show(TDBLogon&, TFormUseMode mode) override {
      Modes.push_back(mode);
      return true;
    }
    void ShowMessage(const std::string& text) override { Messages.push_back(text); }
  } form;
  factory.SetLogonForm(&form);
  EXPECT_TRUE(logon.LogonWithForm());
  // Show is called once in single-logon mode.
  EXPECT_EQ(form.Modes, std::vector<int>{fumSingleLogon});
  logon.Connection()->SetDatabase((dir_ / "no" / "such" / "x.db").string());
  // A failed connect is reported through the form's ShowMessage exactly once.
  EXPECT_FALSE(logon.EnsureConnected());
  ASSERT_EQ(form.Messages.size(), 1u);
}

TEST_F(Logon, SessionSectionKeepsEncipheredPasswordAndLogsOn) {
  std::string session = (dir_ / "s.jif").string();
  TSqliteDBLogonOption o;
  o.Database = dbPath_;
  o.Password = "pw";
  o.SavePassword = false;
  o.UseUnicode = "True";
  o.SaveToIni(session, "TargetDB");
  TIniFile ini(session);
  // The session keeps the enciphered password even though SavePassword is false, and marks it with
  // PasswordEncrypted=1.
  EXPECT_EQ(ini.ReadString("TargetDB", "Password", ""), TPasswordCipher::Encrypt("pw"));
  EXPECT_EQ(ini.ReadString("TargetDB", "PasswordEncrypted", ""), "1");
  EXPECT_EQ(ini.ReadString("TargetDB", "DBType", ""), "Sqlite");

  TDBObjectFactory factory("Sqlite");
  EXPECT_TRUE(factory.GetLogon()->LogonFromIni(session, "TargetDB"));
  auto* loaded = dynamic_cast<TSqliteDBLogonOption*>(factory.GetLogon()->Option());
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->Password, "pw");
  // LogonFromIni deciphers the password and passes UseUnicode on to the connection.
  EXPECT_EQ(factory.GetConnection()->Option("UseUnicode"), "True");

  ini.WriteString("TargetDB", "Database", (dir_ / "no" / "none.db").string());
  EXPECT_THROW(
      {
        try {
          // The catch checks the message prefix and rethrows, so EXPECT_THROW still sees the
          // EError type.
          factory.GetLogon()->LogonFromIni(session, "TargetDB");
        } catch (const EError& e) {
          EXPECT_EQ(std::string(e.what()).rfind("Can not via ini login database ", 0), 0u);
          throw;
        }
      },
      EError);
}

TEST_F(Logon, RegistryKeepsPasswordOnlyWhenSaving) {
  TSqliteDBLogonOption o;
  o.Database = dbPath_;
  o.Password = "pw";
  o.SavePassword = false;
  // With SavePassword false the password is left out of the registry. Saving again with true keeps
  // it and adds the path to the recent names.
  o.SaveToRegistry(dbPath_);
  TSqliteDBLogonOption back;
  back.LoadFromRegistry(dbPath_);
  EXPECT_EQ(back.Password, "");
  EXPECT_EQ(back.Database, dbPath_);
  o.SavePassword = true;
  o.SaveToRegistry(dbPath_);
  back.LoadFromRegistry(dbPath_);
  EXPECT_EQ(back.Password, "pw");
  EXPECT_TRUE(back.SavePassword);
  EXPECT_EQ(back.GetRecentNames(), (std::vector<std::string>{dbPath_}));
}

TEST_F(Logon, FormConnectCreatesMissingDestinationFileAndRemembersIt) {
  TDBObjectFactory factory("Sqlite");
  auto* o = dynamic_cast<TSqliteDBLogonOption*>(factory.GetLogon()->Option());
  std::string path = (dir_ / "new.db").string();
  o->Database = path;
  o->Password = "pw";
  o->SavePassword = true;
  o->Database = "";
  // ConnectWithOption(true) with an empty Database raises EError.
  EXPECT_THROW(factory.GetLogon()->ConnectWithOption(true), EError);
  o->Database = path;
  // Connecting creates the missing file, sets the TripleDES encryption algorithm and stores the
  // path and password in the registry.
  EXPECT_TRUE(factory.GetLogon()->ConnectWithOption(true));
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_EQ(factory.GetConnection()->Option("EncryptionAlgorithm"), "leTripleDES");
  EXPECT_EQ(o->GetLastName(), path);
  TSqliteDBLogonOption back;
  back.LoadFromRegistry(path);
  EXPECT_EQ(back.Password, "pw");
}
