/*
 * Holds the ordered DDL that builds the configuration schema for Oracle and for SQL Server, each
 * statement paired with a flag, together with the names of the tables that schema holds. Each list
 * creates the same eleven tables, then adds keys and engine-specific extras, and ends with
 * ReloadRowInsert once App_Reload exists. The lists are built on first use and returned by
 * reference, so every caller shares one copy.
 */
#include "vpx/setup/schema_statements.h"

namespace vpx::setup {
namespace {

// Example: Sequence("Seq_db_id") gives a sequence whose first value is 1, with no cycling and no
// cache. The demo application's sms_application row relies on that first value.
std::string Sequence(const char* name) {
    return std::string(" Create  sequence ") + name +
           " start with 1 increment by 1 minvalue 1 nocycle nocache";
}

}  // namespace

// Besides the tables and keys, the Oracle list creates five sequences, all starting at 1, which
// the SQL Server list has no counterpart for. Its flags do not always match those given to the
// same table in the SQL Server list, as SMS_App_DataBase and State_Transition show.
const std::vector<SchemaStatement>& OracleSchemaStatements() {
    // Order matters here. Every table exists before an ALTER TABLE names it. Each primary key is
    // added before any foreign key that references its table without a column list, because such a
    // reference takes the referenced table's primary key. App_name, App_KeyWord and
    // App_User_Mobile_No are declared UNIQUE in this list only. States and State_Transition get
    // composite primary keys that include App_id.
    static const std::vector<SchemaStatement> statements = {
        {"create table App_User (App_User_Id NUMBER NOT NULL, App_User_First_Name VARCHAR2(50) "
         "NOT NULL, App_User_Sur_Name VARCHAR2(50) NOT NULL, App_User_Mobile_No VARCHAR2(25) NOT "
         "NULL UNIQUE)",
         true},
        {"create table SMS_App_DataBase (App_Db_Id NUMBER NOT NULL, APP_DB_USERID VARCHAR2(50) "
         "NULL, App_DSN VARCHAR2(50) NOT NULL, APP_DB_PASSWORD VARCHAR2(50) NULL)",
         true},
        {"create table SMS_Application (App_id NUMBER NOT NULL, App_name VARCHAR2(50) NOT NULL "
         "UNIQUE, App_Db_Id NUMBER NOT NULL, App_Synopsis VARCHAR2(500) NULL, App_KeyWord "
         "VARCHAR2(50) NOT NULL UNIQUE, App_Status CHAR(1) NOT NULL, Compiled CHAR(1) NULL, "
         "Access_Mode NUMBER NOT NULL)",
         true},
        {"create table SMS_Application_App_User (App_id NUMBER NOT NULL, App_User_Id NUMBER NOT "
         "NULL, App_Default CHAR(1) NOT NULL)",
         true},
        {"create table State_Transition (Current_State_ID NUMBER NOT NULL, User_Input NUMBER NOT "
         "NULL, App_id NUMBER NOT NULL, Next_State_ID NUMBER NOT NULL)",
         false},
        {"create table Stored_Columns (App_ID int NOT NULL, State_Id int NOT NULL, Col_Index int "
         "NOT NULL, Unique_Id varchar2(50) NOT NULL, Send_To_User char(1) NOT NULL)",
         true},
        {"create table States (State_ID NUMBER NOT NULL, State_Name VARCHAR2(50) NULL, App_id "
         "NUMBER NOT NULL, Contents_Type NUMBER NOT NULL, Message VARCHAR2(160) NOT NULL, Query "
         "VARCHAR2(4000) NULL, Result_Format VARCHAR2(1000) NULL)",
         false},
        {"create table sms_in (message varchar2(160), Emulator_Host_Address VARCHAR2(20) NOT "
         "NULL)",
         false},
        {"create table sms_out (message_id NUMBER NOT NULL, message VARCHAR2(160) NULL, "
         "Emulator_Host_Address VARCHAR2(20) NOT NULL)",
         false},
        {"create table App_Reload (AppKeyWord VARCHAR2(10) NULL, Reload VARCHAR2(10) NULL, Users "
         "VARCHAR2(10) NULL, Access_Mode VARCHAR2(10) NULL)",
         true},
        {"create table SMS_PUSH (MESSAGE_ID NUMBER NOT NULL, SOFT_SIG VARCHAR2(5) NOT NULL, "
         "MESSAGE VARCHAR2(160) NOT NULL, DESTINATION_NUMBER VARCHAR2(25) NOT NULL, "
         "SUBMISSION_TIME DATE NOT NULL, EXPIRY_TIME DATE NULL, SENT_TIME DATE NULL, "
         "MESSAGE_STATUS VARCHAR2(50) NOT NULL)",
         true},
        {"ALTER TABLE sms_out ADD (PRIMARY KEY (message_id))", true},
        {"ALTER TABLE App_User ADD (PRIMARY KEY (App_User_Id))", true},
        {"ALTER TABLE SMS_App_DataBase ADD (PRIMARY KEY (App_Db_Id))", true},
        {"ALTER TABLE SMS_Application ADD (PRIMARY KEY (App_id))", true},
        {"ALTER TABLE SMS_Application_App_User ADD (PRIMARY KEY (App_id, App_User_Id))", true},
        {"ALTER TABLE State_Transition ADD (PRIMARY KEY (App_id, Current_State_ID, User_Input))",
         true},
        {"ALTER TABLE States ADD (PRIMARY KEY (App_id, State_ID))", true},
        {"ALTER TABLE SMS_Application ADD (FOREIGN KEY (App_Db_Id) REFERENCES SMS_App_DataBase)",
         true},
        {"ALTER TABLE SMS_Application_App_User ADD (FOREIGN KEY (App_User_Id) REFERENCES "
         "App_User)",
         true},
        {"ALTER TABLE SMS_Application_App_User ADD (FOREIGN KEY (App_id) REFERENCES "
         "SMS_Application)",
         true},
        {"ALTER TABLE State_Transition ADD (FOREIGN KEY (App_id) REFERENCES SMS_Application)",
         true},
        {"ALTER TABLE States ADD (FOREIGN KEY (App_id) REFERENCES SMS_Application)", true},
        {"ALTER TABLE SMS_PUSH ADD (PRIMARY KEY (MESSAGE_ID))", true},
        {Sequence("Seq_db_id"), true},
        {Sequence("Seq_app_id"), true},
        {Sequence("seq_user_id"), false},
        {Sequence("sms_out_seq"), true},
        {Sequence("seq_message_id"), true},
        {OracleStoredColumnsIndex, false},
        {ReloadRowInsert, false},
    };
    return statements;
}

// Returns the SQL Server statements; identity columns stand where the Oracle list uses sequences.
const std::vector<SchemaStatement>& SqlServerSchemaStatements() {
    // This list declares no UNIQUE columns and gives States and State_Transition no primary key.
    // After the keys it adds SqlServerStoredColumnsIndex, SqlServerStatesIndex and
    // SqlServerStateTransitionIndex. App_User's name columns are 20 characters here, against 50 in
    // the Oracle list. Stored_Columns is placed ON [PRIMARY], and SMS_Application's primary key is
    // added before the foreign keys that reference it.
    static const std::vector<SchemaStatement> statements = {
        {"create table SMS_App_DataBase (App_Db_Id int identity NOT NULL, APP_DB_USERID "
         "varchar(50) NULL, App_DSN varchar(50) NOT NULL, APP_DB_PASSWORD varchar(50))",
         false},
        {"create table sms_in (message varchar(160) NULL, Emulator_Host_Address varchar(20) NOT "
         "NULL)",
         false},
        {"create table sms_out (message_id int identity NOT NULL, message varchar(160) NULL, "
         "Emulator_Host_Address varchar(20) NOT NULL)",
         true},
        {"create table SMS_Application (App_id int identity NOT NULL, App_name varchar(50) NOT "
         "NULL, App_Db_Id int NOT NULL, App_Synopsis varchar(500) NULL, App_KeyWord varchar(50) "
         "NOT NULL, App_Status char(1) NOT NULL, Compiled char(1) NULL, Access_mode numeric NOT "
         "NULL)",
         true},
        {"create table States (State_ID numeric NOT NULL, State_Name varchar(50) NULL, App_id int "
         "NOT NULL, Contents_Type numeric NOT NULL, Message varchar(160) NOT NULL, Query "
         "varchar(4000) NULL, Result_Format varchar(1000) NULL)",
         false},
        {"create table Stored_Columns (App_Id int NOT NULL, State_Id int NOT NULL, Col_Index int "
         "NOT NULL, Unique_Id varchar(50) NOT NULL, Send_To_User char(1) NOT NULL) ON [PRIMARY]",
         true},
        {"create table State_Transition (Current_State_ID numeric NOT NULL, User_Input numeric "
         "NOT NULL, App_id int NOT NULL, Next_State_ID numeric NOT NULL)",
         true},
        {"create table App_User (App_User_Id int identity NOT NULL, App_User_First_Name "
         "varchar(20) NOT NULL, App_User_Sur_Name varchar(20) NOT NULL, App_User_Mobile_No "
         "varchar(25) NOT NULL)",
         true},
        {"create table SMS_Application_App_User (App_id int NOT NULL, App_User_Id int NOT NULL, "
         "App_Default char(1) NOT NULL)",
         true},
        {"create table App_Reload (AppKeyWord VARCHAR(10) NULL, Reload VARCHAR(10) NULL, Users "
         "VARCHAR(10) NULL, Access_Mode VARCHAR(10) NULL)",
         true},
        {"create table SMS_PUSH (MESSAGE_ID INT IDENTITY NOT NULL, SOFT_SIG VARCHAR(5) NOT NULL, "
         "MESSAGE VARCHAR(160) NOT NULL, DESTINATION_NUMBER VARCHAR(25) NOT NULL, "
         "SUBMISSION_TIME DATETIME NOT NULL, EXPIRY_TIME DATETIME NULL, SENT_TIME DATETIME NULL, "
         "MESSAGE_STATUS VARCHAR(50) NOT NULL)",
         true},
        {"ALTER TABLE SMS_App_DataBase ADD PRIMARY KEY (App_Db_Id)", true},
        {"ALTER TABLE SMS_Application ADD PRIMARY KEY (App_id)", false},
        {"ALTER TABLE sms_out ADD PRIMARY KEY (message_id)", true},
        {"ALTER TABLE App_User ADD PRIMARY KEY (App_User_Id)", true},
        {"ALTER TABLE SMS_Application_App_User ADD PRIMARY KEY (App_id, App_User_Id)", true},
        {"ALTER TABLE SMS_Application ADD FOREIGN KEY (App_Db_Id) REFERENCES SMS_App_DataBase",
         true},
        {"ALTER TABLE States ADD FOREIGN KEY (App_id) REFERENCES SMS_Application", true},
        {"ALTER TABLE State_Transition ADD FOREIGN KEY (App_id) REFERENCES SMS_Application", true},
        {"ALTER TABLE SMS_Application_App_User ADD FOREIGN KEY (App_User_Id) REFERENCES App_User",
         true},
        {"ALTER TABLE SMS_Application_App_User ADD FOREIGN KEY (App_id) REFERENCES "
         "SMS_Application",
         false},
        {"ALTER TABLE SMS_PUSH ADD PRIMARY KEY (MESSAGE_ID)", true},
        {SqlServerStoredColumnsIndex, false},
        {SqlServerStatesIndex, false},
        {SqlServerStateTransitionIndex, false},
        {ReloadRowInsert, false},
    };
    return statements;
}

// Names exactly the eleven tables that each statement list creates, in the Oracle list's creation
// order.
const std::vector<std::string>& ConfigurationTables() {
    static const std::vector<std::string> tables = {
        "App_User",         "SMS_App_DataBase", "SMS_Application", "SMS_Application_App_User",
        "State_Transition", "Stored_Columns",   "States",          "sms_in",
        "sms_out",          "App_Reload",       "SMS_PUSH"};
    return tables;
}

}  // namespace vpx::setup
