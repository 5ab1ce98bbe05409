/*
 * Builds, once per engine, the SQL that fills a new configuration database with a sample ticketing
 * application. It creates three event tables, adds two sample events with three showings each,
 * writes an SMS_App_DataBase row whose values are bound at run time, and adds an sms_application
 * row for database id 1. The Oracle list draws keys from sequences, while the SQL Server list
 * relies on identity columns. Every engine other than Oracle gets the SQL Server list.
 */
#include "vpx/setup/demo_statements.h"

#include <array>

namespace vpx::setup {
namespace {

struct SampleEvent {
    const char* name;
    const char* details;
    const char* venue;
    int price;
    const char* start;
    const char* end;
    int tickets;
    std::array<const char*, 3> dates;
};

// Each event becomes one Events row plus one Event_Show row per date, all sharing its times and
// ticket count.
const std::array<SampleEvent, 2> Events = {{
    {"Laughter at the Lyric",
     "Comedy and Music",
     "Lyric Hall",
     10,
     "8:05 PM",
     "10:05 PM",
     100,
     {"07/10/2002", "07/11/2002", "07/12/2002"}},
    {"Midsummer Strings",
     "An evening of chamber music",
     "Riverside Rooms",
     20,
     "7:00 PM",
     "11:00 PM",
     200,
     {"07/20/2002", "07/22/2002", "07/23/2002"}},
}};

// Wraps the text in single quotes as it is, so sample text must not contain a quote of its own.
std::string Quoted(const char* text) {
    return std::string("'") + text + "'";
}

// Ends with the closing parenthesis of a values list that the caller opens. Type and location are
// fixed as 'Theatre' and 'London'.
std::string EventValues(const SampleEvent& e) {
    return Quoted(e.name) + ", " + Quoted(e.details) + ", 'Theatre', " + Quoted(e.venue) +
           ", 'London', " + std::to_string(e.price) + ")";
}

std::string OracleTime(const char* text, const char* format) {
    return "to_date(" + Quoted(text) + ", " + Quoted(format) + ")";
}

std::vector<DemoStatement> OracleStatements() {
    std::vector<DemoStatement> out = {
        {"create table Events ( Event_Id int, Event_Name varchar(30), Event_Details varchar(50), "
         "Event_Type varchar(20), Event_Venue varchar(30), Event_Location varchar(30), "
         "Ticket_Price decimal(10,2))"},
        {"create table Event_Show (Event_Show_Id int, Event_Id int, Show_Date date, Start_Time "
         "date, End_Time date, Available_Tickets int)"},
        {"create table Show_Booking (Booking_Id int, Event_Show_Id int, Subscriber_Pin char(5), "
         "Tickets_Purchased int)"},
    };
    // These sequences start at 0 with a minimum of 0, so the first event id is 0.
    for (const char* sequence : {"seq_booking_id", "seq_event_id", "seq_event_show_id"}) {
        out.push_back({std::string(" Create  sequence ") + sequence +
                       " start with 0 increment by 1 minvalue 0 nocycle nocache"});
    }
    for (const SampleEvent& e : Events) {
        out.push_back({"insert into Events values (seq_event_id.nextval, " + EventValues(e)});
        // seq_event_id.currval ties each showing to the event inserted just before it, so an
        // event's insert must come ahead of its showings.
        for (const char* date : e.dates) {
            out.push_back(
                {"insert into Event_Show values (seq_event_show_id.nextval, "
                 "seq_event_id.currval, " +
                 OracleTime(date, "mm/dd/yyyy") + ", " + OracleTime(e.start, "HH:MI AM") + ", " +
                 OracleTime(e.end, "HH:MI AM") + "," + std::to_string(e.tickets) + ")"});
        }
    }
    // true marks the three placeholders for binding. The literal 1 in the next row is the first
    // Seq_db_id value, since that sequence starts at 1.
    out.push_back({"insert into SMS_App_DataBase values (Seq_db_id.nextval, ?, ?, ?)", true});
    out.push_back(
        {"insert into sms_application values(Seq_app_id.nextval, 'tickets', 1, 'mobile "
         "ticketing application', 'ticket', 'd', '', 0)"});
    return out;
}

std::vector<DemoStatement> SqlServerStatements() {
    std::vector<DemoStatement> out = {
        {"create table Events ( Event_Id int identity, Event_Name varchar(30), Event_Details "
         "varchar(50), Event_Type varchar(20), Event_Venue varchar(30), Event_Location "
         "varchar(30), Ticket_Price money)"},
        {"create table Event_Show (Event_Show_Id int identity, Event_Id int, Show_Date datetime, "
         "Start_Time datetime, End_Time datetime, Available_Tickets int)"},
        {"create table Show_Booking (Booking_Id int identity, Event_Show_Id int, Subscriber_Pin "
         "char(5), Tickets_Purchased int)"},
    };
    for (const SampleEvent& e : Events) {
        out.push_back(
            {"insert into Events (EVENT_NAME, EVENT_DETAILS, EVENT_TYPE, EVENT_VENUE, "
             "EVENT_LOCATION, TICKET_PRICE) values (" +
             EventValues(e)});
    }
    // Event_Id values are written as literals: 1 for the first event's showings and 2 for the
    // second's. These match the identity values a new Events table gives its first two rows.
    int key = 1;
    for (const SampleEvent& e : Events) {
        for (const char* date : e.dates) {
            out.push_back(
                {"insert into Event_Show (EVENT_ID, SHOW_DATE, START_TIME, END_TIME, "
                 "AVAILABLE_TICKETS) values (" +
                 std::to_string(key) + "," + Quoted(date) + "," + Quoted(e.start) + "," +
                 Quoted(e.end) + "," + std::to_string(e.tickets) + ")"});
        }
        ++key;
    }
    out.push_back(
        {"insert into SMS_App_DataBase (APP_DB_USERID, APP_DSN, APP_DB_PASSWORD) values "
         "(?, ?, ?)",
         true});
    out.push_back(
        {"insert into sms_application (APP_NAME, APP_DB_ID, APP_SYNOPSIS, APP_KEYWORD, "
         "APP_STATUS, COMPILED, Access_Mode) values('tickets', 1, 'mobile ticketing "
         "application', 'ticket', 'd', '', 0)"});
    return out;
}

}  // namespace

// Both lists are built on the first call and kept for the program's life.
const std::vector<DemoStatement>& DemoStatements(Engine engine) {
    static const std::vector<DemoStatement> oracle = OracleStatements();
    static const std::vector<DemoStatement> sqlServer = SqlServerStatements();
    return engine == Engine::Oracle ? oracle : sqlServer;
}

}  // namespace vpx::setup
