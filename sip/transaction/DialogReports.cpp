/*
 * Holds the process's one table of reports, its entries null until installed.
 */
#include <sip/transaction/DialogReports.h>

namespace sip::transaction {

DialogReports& dialogReports()
{
    static DialogReports reports;
    return reports;
}

} // namespace sip::transaction
