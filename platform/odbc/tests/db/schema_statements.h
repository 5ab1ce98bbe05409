// The configuration database's statements as the set-up program and the designer write them,
// per engine, for running through the layer on the engine each is written for.
#pragma once

#include <string>
#include <vector>

namespace vpx::odbc::test {

// Builds a sequence statement whose minvalue equals its start, so the first nextval returns the
// start value; for example, Sequence("seq_db_id", 1) gives " Create  sequence seq_db_id start with
// 1 increment by 1 minvalue 1 nocycle nocache". The leading space and doubled space are part of
// the text that is run.
inline std::string Sequence(const std::string& name, int start) {
    const std::string s = std::to_string(start);
    return " Create  sequence " + name + " start with " + s + " increment by 1 minvalue " + s +
           " nocycle nocache";
}

// The Oracle schema, in the order the set-up program runs it.
inline std::vector<std::string> OracleSchema() {
    // Every table is created first, then the primary keys, then the foreign keys; SMS_PUSH's
    // primary key comes after the foreign keys. A foreign key that names only a table refers to
    // that table's primary key, so the primary keys have to exist first. Stored_Columns, sms_in
    // and App_Reload get no primary key; Stored_Columns gets an index on App_ID instead. The five
    // sequences supply the ids that SQL Server takes from identity columns. The closing insert
    // gives App_Reload one row; Oracle stores each '' as NULL, which the nullable columns allow.
    return {
        "create table App_User (App_User_Id NUMBER NOT NULL, App_User_First_Name VARCHAR2(50) "
        "NOT NULL, App_User_Sur_Name VARCHAR2(50) NOT NULL, App_User_Mobile_No VARCHAR2(25) NOT "
        "NULL UNIQUE)",
        "create table SMS_App_DataBase (App_Db_Id NUMBER NOT NULL, APP_DB_USERID VARCHAR2(50) "
        "NULL, App_DSN VARCHAR2(50) NOT NULL, APP_DB_PASSWORD VARCHAR2(50) NULL)",
        "create table SMS_Application (App_id NUMBER NOT NULL, App_name VARCHAR2(50) NOT NULL "
        "UNIQUE, App_Db_Id NUMBER NOT NULL, App_Synopsis VARCHAR2(500) NULL, App_KeyWord "
        "VARCHAR2(50) NOT NULL UNIQUE, App_Status CHAR(1) NOT NULL, Compiled CHAR(1) NULL, "
        "Access_Mode NUMBER NOT NULL)",
        "create table SMS_Application_App_User (App_id NUMBER NOT NULL, App_User_Id NUMBER NOT "
        "NULL, App_Default CHAR(1) NOT NULL)",
        "create table State_Transition (Current_State_ID NUMBER NOT NULL, User_Input NUMBER NOT "
        "NULL, App_id NUMBER NOT NULL, Next_State_ID NUMBER NOT NULL)",
        "create table Stored_Columns (App_ID int NOT NULL, State_Id int NOT NULL, Col_Index int "
        "NOT NULL, Unique_Id varchar2(50) NOT NULL, Send_To_User char(1) NOT NULL)",
        "create table States (State_ID NUMBER NOT NULL, State_Name VARCHAR2(50) NULL, App_id "
        "NUMBER NOT NULL, Contents_Type NUMBER NOT NULL, Message VARCHAR2(160) NOT NULL, Query "
        "VARCHAR2(4000) NULL, Result_Format VARCHAR2(1000) NULL)",
        "create table sms_in (message varchar2(160), Emulator_Host_Address VARCHAR2(20) NOT "
        "NULL)",
        "create table sms_out (message_id NUMBER NOT NULL, message VARCHAR2(160) NULL, "
        "Emulator_Host_Address VARCHAR2(20) NOT NULL)",
        "create table App_Reload (AppKeyWord VARCHAR2(10) NULL, Reload VARCHAR2(10) NULL, Users "
        "VARCHAR2(10) NULL, Access_Mode VARCHAR2(10) NULL)",
        "create table SMS_PUSH (MESSAGE_ID NUMBER NOT NULL, SOFT_SIG VARCHAR2(5) NOT NULL, "
        "MESSAGE VARCHAR2(160) NOT NULL, DESTINATION_NUMBER VARCHAR2(25) NOT NULL, "
        "SUBMISSION_TIME DATE NOT NULL, EXPIRY_TIME DATE NULL, SENT_TIME DATE NULL, "
        "MESSAGE_STATUS VARCHAR2(50) NOT NULL)",
        "alter table sms_out add (primary key (message_id))",
        "alter table App_User add (primary key (App_User_Id))",
        "alter table SMS_App_DataBase add (primary key (App_Db_Id))",
        "alter table SMS_Application add (primary key (App_id))",
        "alter table SMS_Application_App_User add (primary key (App_id, App_User_Id))",
        "alter table State_Transition add (primary key (App_id, Current_State_ID, User_Input))",
        "alter table States add (primary key (App_id, State_ID))",
        "alter table SMS_Application add (foreign key (App_Db_Id) references SMS_App_DataBase)",
        "alter table SMS_Application_App_User add (foreign key (App_User_Id) references "
        "App_User)",
        "alter table SMS_Application_App_User add (foreign key (App_id) references "
        "SMS_Application)",
        "alter table State_Transition add (foreign key (App_id) references SMS_Application)",
        "alter table States add (foreign key (App_id) references SMS_Application)",
        "alter table SMS_PUSH add (primary key (MESSAGE_ID))",
        Sequence("Seq_db_id", 1),
        Sequence("Seq_app_id", 1),
        Sequence("seq_user_id", 1),
        Sequence("sms_out_seq", 1),
        Sequence("seq_message_id", 1),
        "CREATE INDEX Stored_Columns_App_ID ON Stored_Columns (App_ID)",
        "insert into app_reload values ('','','','')",
    };
}

// The SQL Server schema, in the order the set-up program runs it.
inline std::vector<std::string> SqlServerSchema() {
    // This follows the same order as the Oracle schema: tables, then primary keys, then foreign
    // keys. Ids come from identity columns, so no sequences are created. Compared with the Oracle
    // list, the two App_User name columns are 20 wide, and there are no UNIQUE constraints on
    // App_name, App_KeyWord or App_User_Mobile_No. States and State_Transition get no primary key;
    // each gets an index on App_id. Stored_Columns is placed on the PRIMARY filegroup. App_Reload
    // still receives its single row of empty strings.
    return {
        "create table SMS_App_DataBase (App_Db_Id int identity not null, APP_DB_USERID "
        "varchar(50) null, App_DSN varchar(50) not null, APP_DB_PASSWORD varchar(50))",
        "create table sms_in (message varchar(160) null, Emulator_Host_Address varchar(20) not "
        "null)",
        "create table sms_out (message_id int identity not null, message varchar(160) null, "
        "Emulator_Host_Address varchar(20) not null)",
        "create table SMS_Application (App_id int identity not null, App_name varchar(50) not "
        "null, App_Db_Id int not null, App_Synopsis varchar(500) null, App_KeyWord varchar(50) "
        "not null, App_Status char(1) not null, Compiled char(1) null, Access_mode numeric not "
        "null)",
        "create table States (State_ID numeric not null, State_Name varchar(50) null, App_id int "
        "not null, Contents_Type numeric not null, Message varchar(160) not null, Query "
        "varchar(4000) null, Result_Format varchar(1000) null)",
        "create table Stored_Columns (App_Id int not null, State_Id int not null, Col_Index int "
        "not null, Unique_Id varchar(50) not null, Send_To_User char(1) not null) on PRIMARY",
        "create table State_Transition (Current_State_ID numeric not null, User_Input numeric "
        "not null, App_id int not null, Next_State_ID numeric not null)",
        "create table App_User (App_User_Id int identity not null, App_User_First_Name "
        "varchar(20) not null, App_User_Sur_Name varchar(20) not null, App_User_Mobile_No "
        "varchar(25) not null)",
        "create table SMS_Application_App_User (App_id int not null, App_User_Id int not null, "
        "App_Default char(1) not null)",
        "create table App_Reload (AppKeyWord varchar(10) null, Reload varchar(10) null, Users "
        "varchar(10) null, Access_Mode varchar(10) null)",
        "create table SMS_PUSH (MESSAGE_ID INT IDENTITY NOT NULL, SOFT_SIG VARCHAR(5) NOT NULL, "
        "MESSAGE VARCHAR(160) NOT NULL, DESTINATION_NUMBER VARCHAR(25) NOT NULL, "
        "SUBMISSION_TIME DATETIME NOT NULL, EXPIRY_TIME DATETIME NULL, SENT_TIME DATETIME NULL, "
        "MESSAGE_STATUS VARCHAR(50) NOT NULL)",
        "alter table SMS_App_DataBase add primary key (App_Db_Id)",
        "alter table SMS_Application add primary key (App_id)",
        "alter table sms_out add primary key (message_id)",
        "alter table App_User add primary key (App_User_Id)",
        "alter table SMS_Application_App_User add primary key (App_id, App_User_Id)",
        "alter table SMS_Application add foreign key (App_Db_Id) references SMS_App_DataBase",
        "alter table States add foreign key (App_id) references SMS_Application",
        "alter table State_Transition add foreign key (App_id) references SMS_Application",
        "alter table SMS_Application_App_User add foreign key (App_User_Id) references App_User",
        "alter table SMS_Application_App_User add foreign key (App_id) references "
        "SMS_Application",
        "alter table SMS_PUSH add primary key (MESSAGE_ID)",
        "CREATE INDEX Stored_Columns_App_Id ON Stored_Columns (App_Id)",
        "CREATE INDEX States_App_id ON States (App_id)",
        "CREATE INDEX State_Transition_App_id ON State_Transition (App_id)",
        "insert into app_reload values ('','','','')",
    };
}

// The demonstration application's statements without its data-source row (which is bound).
inline std::vector<std::string> OracleDemo() {
    // The three tables and three sequences come first, because the inserts appended below call
    // nextval and currval on those sequences. Each sequence starts at 0, so the first event and
    // the first show both get id 0. Show_Booking gets no rows here.
    std::vector<std::string> out = {
        "create table Events ( Event_Id int, Event_Name varchar(30), Event_Details varchar(50), "
        "Event_Type varchar(20), Event_Venue varchar(30), Event_Location varchar(30), "
        "Ticket_Price decimal(10,2))",
        "create table Event_Show (Event_Show_Id int, Event_Id int, Show_Date date, Start_Time "
        "date, End_Time date, Available_Tickets int)",
        "create table Show_Booking (Booking_Id int, Event_Show_Id int, Subscriber_Pin char(5), "
        "Tickets_Purchased int)",
        Sequence("seq_booking_id", 0),
        Sequence("seq_event_id", 0),
        Sequence("seq_event_show_id", 0),
    };
    // This appends one Events insert whose id comes from seq_event_id.nextval. The type is always
    // 'Theatre' and the location always 'London'. The strings are placed between quotes as they
    // are, and none of the arguments used below contains a quote. The price goes in as a whole
    // number.
    auto event = [&](const char* name, const char* details, const char* venue, int price) {
        out.push_back("insert into Events values (seq_event_id.nextval, '" + std::string(name) +
                      "', '" + details + "', 'Theatre', '" + venue + "', 'London', " +
                      std::to_string(price) + ")");
    };
    // The show takes its Event_Id from seq_event_id.currval, which is the value of the latest
    // nextval in the session. Each show therefore belongs to the event() call just before it, and
    // the statements must run in order on one session. The date is parsed with mm/dd/yyyy, and the
    // times with HH:MI AM, so "8:05 PM" reads as 20:05.
    auto show = [&](const char* date, const char* start, const char* end, int tickets) {
        out.push_back(
            "insert into Event_Show values (seq_event_show_id.nextval, seq_event_id.currval, "
            "to_date('" +
            std::string(date) + "', 'mm/dd/yyyy'), to_date('" + start +
            "', 'HH:MI AM'), to_date('" + end + "', 'HH:MI AM')," + std::to_string(tickets) + ")");
    };
    // The first event gets Event_Id 0 from the sequence. It has three evening shows on consecutive
    // days, with 100 tickets each.
    event("An Evening of Laughter", "Comedy and Music", "Royal Court", 10);
    show("07/10/2002", "8:05 PM", "10:05 PM", 100);
    show("07/11/2002", "8:05 PM", "10:05 PM", 100);
    show("07/12/2002", "8:05 PM", "10:05 PM", 100);
    // nextval moves on to 1 here, so the three shows that follow, with 200 tickets each, take
    // Event_Id 1 from currval.
    event("The Winter Tale", "A play in five acts", "Globe Theatre", 20);
    show("07/20/2002", "7:00 PM", "11:00 PM", 200);
    show("07/22/2002", "7:00 PM", "11:00 PM", 200);
    show("07/23/2002", "7:00 PM", "11:00 PM", 200);
    return out;
}

// This is the same demonstration data for SQL Server, where identity columns number the rows
// instead of sequences. The inserts list their columns and leave out the identity ids. With the
// default seed of 1, the two events get Event_Id 1 and 2.
inline std::vector<std::string> SqlServerDemo() {
    std::vector<std::string> out = {
        "create table Events ( Event_Id int identity, Event_Name varchar(30), Event_Details "
        "varchar(50), Event_Type varchar(20), Event_Venue varchar(30), Event_Location "
        "varchar(30), Ticket_Price money)",
        "create table Event_Show (Event_Show_Id int identity, Event_Id int, Show_Date datetime, "
        "Start_Time datetime, End_Time datetime, Available_Tickets int)",
        "create table Show_Booking (Booking_Id int identity, Event_Show_Id int, Subscriber_Pin "
        "char(5), Tickets_Purchased int)",
        "insert into Events (EVENT_NAME, EVENT_DETAILS, EVENT_TYPE, EVENT_VENUE, EVENT_LOCATION, "
        "TICKET_PRICE) values ('An Evening of Laughter','Comedy and Music','Theatre','Royal "
        "Court','London',10)",
        "insert into Events (EVENT_NAME, EVENT_DETAILS, EVENT_TYPE, EVENT_VENUE, EVENT_LOCATION, "
        "TICKET_PRICE) values ('The Winter Tale','A play in five acts','Theatre','Globe "
        "Theatre','London',20)",
    };
    // Unlike the Oracle version, the event id is passed in explicitly, because there is no currval
    // to link a show to the latest event. The dates and times go in as plain strings, and the
    // engine converts them to datetime.
    auto show = [&](int event, const char* date, const char* start, const char* end, int tickets) {
        out.push_back(
            "insert into Event_Show (EVENT_ID, SHOW_DATE, START_TIME, END_TIME, "
            "AVAILABLE_TICKETS) values (" +
            std::to_string(event) + ",'" + date + "','" + start + "','" + end + "'," +
            std::to_string(tickets) + ")");
    };
    // Event 1 is the first insert into Events, "An Evening of Laughter", with identity starting at
    // 1.
    show(1, "07/10/2002", "8:05 PM", "10:05 PM", 100);
    show(1, "07/11/2002", "8:05 PM", "10:05 PM", 100);
    show(1, "07/12/2002", "8:05 PM", "10:05 PM", 100);
    // Event 2 is "The Winter Tale", the second identity value. These numbers depend on the two
    // Events inserts running first, on a fresh table.
    show(2, "07/20/2002", "7:00 PM", "11:00 PM", 200);
    show(2, "07/22/2002", "7:00 PM", "11:00 PM", 200);
    show(2, "07/23/2002", "7:00 PM", "11:00 PM", 200);
    return out;
}

}  // namespace vpx::odbc::test
