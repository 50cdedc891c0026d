<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>Localizable</name>
    <message>
        <source>app.about</source>
        <translation>About Vellora</translation>
    </message>
    <message>
        <source>app.name</source>
        <translation>Vellora</translation>
    </message>
    <message>
        <source>attachments.download</source>
        <translation>Download</translation>
    </message>
    <message>
        <source>attachments.no_attachments</source>
        <translation>No attachments</translation>
    </message>
    <message>
        <source>attachments.no_attachments_title</source>
        <translation>No Attachments</translation>
    </message>
    <message>
        <source>attachments.no_attachments_description</source>
        <translation>This document does not contain any attachments. Use the Information button to see its contents.</translation>
    </message>
    <message>
        <source>navigation.information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>document.document</source>
        <translation>Document</translation>
    </message>
    <message>
        <source>document.document_type</source>
        <translation>Document type</translation>
    </message>
    <message>
        <source>document.id</source>
        <translation>Document number</translation>
    </message>
    <message>
        <source>document.issue_date</source>
        <translation>Issue date</translation>
    </message>
    <message>
        <source>document.currency</source>
        <translation>Currency</translation>
    </message>
    <message>
        <source>document.ubl_version</source>
        <translation>UBL version</translation>
    </message>
    <message>
        <source>party.supplier</source>
        <translation>Supplier</translation>
    </message>
    <message>
        <source>party.customer</source>
        <translation>Customer</translation>
    </message>
    <message>
        <source>party.name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>party.registration_name</source>
        <translation>Registered name</translation>
    </message>
    <message>
        <source>party.company_id</source>
        <translation>Company ID</translation>
    </message>
    <message>
        <source>party.vat_id</source>
        <translation>VAT ID</translation>
    </message>
    <message>
        <source>party.address</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>party.contact</source>
        <translation>Contact</translation>
    </message>
    <message>
        <source>party.phone</source>
        <translation>Phone</translation>
    </message>
    <message>
        <source>party.email</source>
        <translation>Email</translation>
    </message>
    <message>
        <source>financial.line_extension_amount</source>
        <translation>Sum of line amounts</translation>
    </message>
    <message>
        <source>financial.tax_exclusive_amount</source>
        <translation>Total without tax</translation>
    </message>
    <message>
        <source>financial.tax_inclusive_amount</source>
        <translation>Total with tax</translation>
    </message>
    <message>
        <source>financial.allowance_total_amount</source>
        <translation>Allowances</translation>
    </message>
    <message>
        <source>financial.charge_total_amount</source>
        <translation>Charges</translation>
    </message>
    <message>
        <source>financial.prepaid_amount</source>
        <translation>Prepaid amount</translation>
    </message>
    <message>
        <source>financial.rounding_amount</source>
        <translation>Rounding amount</translation>
    </message>
    <message>
        <source>financial.payable_amount</source>
        <translation>Amount due</translation>
    </message>
    <message>
        <source>sepa.beneficiary</source>
        <translation>Beneficiary</translation>
    </message>
    <message>
        <source>sepa.iban</source>
        <translation>IBAN</translation>
    </message>
    <message>
        <source>sepa.bic</source>
        <translation>BIC</translation>
    </message>
    <message>
        <source>sepa.amount</source>
        <translation>Amount</translation>
    </message>
    <message>
        <source>sepa.payment_reference</source>
        <translation>Payment reference</translation>
    </message>
    <message>
        <source>sepa.scan_instruction</source>
        <translation>Scan this code with your banking app to pay the invoice.</translation>
    </message>
    <message>
        <source>error.attachment_decode_failed</source>
        <translation>The attachment's content could not be decoded.</translation>
    </message>
    <message>
        <source>error.title</source>
        <translation>Something Went Wrong</translation>
    </message>
    <message>
        <source>error.unsupported_format</source>
        <translation>This file type cannot be shown here. You can still save it.</translation>
    </message>
    <message>
        <source>status.loading</source>
        <translation>Loading…</translation>
    </message>
    <message>
        <source>file.save_panel.title</source>
        <translation>Save Attachment</translation>
    </message>
    <message>
        <source>file.save_panel.message</source>
        <translation>Choose where to save the attachment.</translation>
    </message>
    <message>
        <source>Invalid UBL Document</source>
        <translation>Invalid UBL Document</translation>
    </message>
    <message>
        <source>•</source>
        <translation>•</translation>
    </message>
    <message>
        <source>Preview Not Available</source>
        <translation>Preview Not Available</translation>
    </message>
    <message>
        <source>Unable to Display Image</source>
        <translation>Unable to Display Image</translation>
    </message>
    <message>
        <source>❌ No XML content available</source>
        <translation>❌ No XML content available</translation>
    </message>
    <message>
        <source>Check if the file loaded correctly</source>
        <translation>Check if the file loaded correctly</translation>
    </message>
    <message>
        <source>Loading text content...</source>
        <translation>Loading text content...</translation>
    </message>
    <message>
        <source>Loading more content...</source>
        <translation>Loading more content...</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;New</translation>
    </message>
    <message>
        <source>&amp;Open…</source>
        <translation>&amp;Open…</translation>
    </message>
    <message>
        <source>Open &amp;Recent</source>
        <translation>Open &amp;Recent</translation>
    </message>
    <message>
        <source>Clear Menu</source>
        <translation>Clear Menu</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>Save &amp;As…</source>
        <translation>Save &amp;As…</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Quit</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation>Select &amp;All</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>Toggle Sidebar</source>
        <translation>Toggle Sidebar</translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation>Untitled</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>Checks them against the EN 16931 rules, offline. Built with Qt, libxml2, libqpdf, poppler, ICU and libqrencode; icons from KDE Breeze.</source>
        <translation>Checks them against the EN 16931 rules, offline. Built with Qt, libxml2, libqpdf, poppler, ICU and libqrencode; icons from KDE Breeze.</translation>
    </message>
    <message>
        <source>The file “%1” couldn’t be opened because there is no such file.</source>
        <translation>The file “%1” couldn’t be opened because there is no such file.</translation>
    </message>
    <message>
        <source>The file “%1” couldn’t be opened because it isn’t a file.</source>
        <translation>The file “%1” couldn’t be opened because it isn’t a file.</translation>
    </message>
    <message>
        <source>The file “%1” couldn’t be opened because it couldn’t be read.</source>
        <translation>The file “%1” couldn’t be opened because it couldn’t be read.</translation>
    </message>
    <message>
        <source>The file “%1” couldn’t be opened because it isn’t in the correct format.</source>
        <translation>The file “%1” couldn’t be opened because it isn’t in the correct format.</translation>
    </message>
    <message>
        <source>The document “%1” couldn’t be saved.</source>
        <translation>The document “%1” couldn’t be saved.</translation>
    </message>
    <message>
        <source>E-invoices (*.xml *.ubl *.pdf)</source>
        <translation>E-invoices (*.xml *.ubl *.pdf)</translation>
    </message>
    <message>
        <source>Text files (*.txt)</source>
        <translation>Text files (*.txt)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>All files (*)</translation>
    </message>
    <message>
        <source>commandline.description</source>
        <translation>Views electronic invoices and credit notes: UBL, UN/CEFACT CII and Factur-X/ZUGFeRD PDFs.</translation>
    </message>
    <message>
        <source>commandline.no_display</source>
        <translation>%1: no graphical session: Vellora shows invoices in a window and needs a display, but neither DISPLAY nor WAYLAND_DISPLAY is set.
Without a display, vellora-dump FILE prints what an invoice holds as JSON, and vellora --export-pdf writes it as a PDF (see vellora --help).</translation>
    </message>
    <message>
        <source>commandline.files</source>
        <translation>files</translation>
    </message>
    <message>
        <source>commandline.files_description</source>
        <translation>Invoices or credit notes to open, one window each.</translation>
    </message>
    <message>
        <source>commandline.files_syntax</source>
        <translation>[file…]</translation>
    </message>
    <message>
        <source>sepa.reason.credit_note</source>
        <translation>This is a credit note: the supplier owes you the amount, so there is nothing to transfer.</translation>
    </message>
    <message>
        <source>sepa.reason.not_in_euro</source>
        <translation>The amounts are not in euro; a SEPA code transfers euro only.</translation>
    </message>
    <message>
        <source>sepa.reason.no_payment_means</source>
        <translation>The document names no means of payment.</translation>
    </message>
    <message>
        <source>sepa.reason.no_payment_account</source>
        <translation>The first means of payment names no account (IBAN).</translation>
    </message>
    <message>
        <source>sepa.reason.no_supplier_name</source>
        <translation>The supplier has no name to pay to.</translation>
    </message>
    <message>
        <source>sepa.reason.no_payable_amount</source>
        <translation>The document states no amount to pay.</translation>
    </message>
    <message>
        <source>sepa.reason.amount_out_of_range</source>
        <translation>The amount to pay is not between 0.01 and 999,999,999.99 euro.</translation>
    </message>
    <message>
        <source>sepa.faces.no_text</source>
        <translation>The PDF's pages hold no text (a scan?), so they could not be compared with the invoice data.</translation>
    </message>
    <message>
        <source>sepa.faces.iban</source>
        <translation>The PDF shows IBAN %1, the invoice data says %2: ask the seller before paying.</translation>
    </message>
    <message>
        <source>sepa.faces.iban_unknown</source>
        <translation>The PDF shows IBAN %1, which the invoice data does not name: ask the seller before paying.</translation>
    </message>
    <message>
        <source>sepa.faces.number</source>
        <translation>The PDF's pages do not show the invoice number %1 of the invoice data: ask the seller before paying.</translation>
    </message>
    <message>
        <source>sepa.faces.amount</source>
        <translation>The PDF's pages do not show the amount due %1 of the invoice data: ask the seller before paying.</translation>
    </message>
    <message>
        <source>sepa.amount_credited</source>
        <translation>Amount credited to you</translation>
    </message>
    <message>
        <source>sepa.due_date</source>
        <translation>Due date</translation>
    </message>
    <message>
        <source>sepa.copy_iban</source>
        <translation>Copy IBAN</translation>
    </message>
    <message>
        <source>sepa.accounts</source>
        <translation>Accounts</translation>
    </message>
    <message>
        <source>sepa.payment_terms</source>
        <translation>Payment terms</translation>
    </message>
    <message>
        <source>sepa.discount_offer</source>
        <translation>Pay %1 by %2 (%3 % discount)</translation>
    </message>
    <message>
        <source>sepa.discount_offer_days</source>
        <translation>Pay %1 within %2 days (%3 % discount)</translation>
    </message>
    <message>
        <source>sepa.discount_refused</source>
        <translation>This looks like a cash discount but is not written as XRechnung requires (%1), so no code is made for it: ask the seller.</translation>
    </message>
    <message>
        <source>sepa.discount_fault.two_entries</source>
        <translation>two discounts on one line</translation>
    </message>
    <message>
        <source>sepa.discount_fault.lower_case</source>
        <translation>written in lower case</translation>
    </message>
    <message>
        <source>sepa.discount_fault.blank</source>
        <translation>a blank in the entry</translation>
    </message>
    <message>
        <source>sepa.discount_fault.comma</source>
        <translation>a decimal comma</translation>
    </message>
    <message>
        <source>sepa.discount_fault.negative_base</source>
        <translation>a negative base amount</translation>
    </message>
    <message>
        <source>sepa.discount_fault.decimals</source>
        <translation>not two decimals</translation>
    </message>
    <message>
        <source>sepa.discount_fault.text_after</source>
        <translation>text after the closing #</translation>
    </message>
    <message>
        <source>sepa.discount_fault.no_line_break</source>
        <translation>no line break after the entry</translation>
    </message>
    <message>
        <source>sepa.discount_fault.malformed</source>
        <translation>not in the form #SKONTO#TAGE=n#PROZENT=p#</translation>
    </message>
    <message>
        <source>sepa.reason.direct_debit_account_mandate</source>
        <translation>This invoice is collected by direct debit from your account %1 under mandate %2; do not transfer it.</translation>
    </message>
    <message>
        <source>sepa.reason.direct_debit_account</source>
        <translation>This invoice is collected by direct debit from your account %1; do not transfer it.</translation>
    </message>
    <message>
        <source>sepa.reason.direct_debit_mandate</source>
        <translation>This invoice is collected by direct debit under mandate %1; do not transfer it.</translation>
    </message>
    <message>
        <source>sepa.reason.direct_debit</source>
        <translation>This invoice is collected by direct debit; do not transfer it.</translation>
    </message>
    <message>
        <source>sepa.reason.card</source>
        <translation>This invoice is charged to your payment card; do not transfer it.</translation>
    </message>
    <message>
        <source>sepa.reason.invalid_iban</source>
        <translation>The account %1 fails its check digits: ask the seller.</translation>
    </message>
    <message>
        <source>sepa.reason.invalid_account</source>
        <translation>The account fails its check digits: ask the seller.</translation>
    </message>
    <message>
        <source>file.save_panel.csv</source>
        <translation>Comma-separated text</translation>
    </message>
    <message>
        <source>file.save_error.title</source>
        <translation>Could Not Save Attachment</translation>
    </message>
    <message>
        <source>file.save_error.no_data</source>
        <translation>“%1” holds no content that can be decoded, so there is nothing to save.</translation>
    </message>
    <message>
        <source>file.save_error.write</source>
        <translation>“%1” could not be saved: %2</translation>
    </message>
    <message>
        <source>preview.zoom_in</source>
        <translation>Zoom In</translation>
    </message>
    <message>
        <source>preview.zoom_out</source>
        <translation>Zoom Out</translation>
    </message>
    <message>
        <source>preview.fit_width</source>
        <translation>Fit Width</translation>
    </message>
    <message numerus="yes">
        <source>preview.page_count</source>
        <translation>
            <numerusform>%n page</numerusform>
            <numerusform>%n pages</numerusform>
        </translation>
    </message>
    <message>
        <source>preview.pdf_unreadable</source>
        <translation>Unable to Display PDF</translation>
    </message>
    <message>
        <source>preview.pdf_unreadable_message</source>
        <translation>The document is damaged, locked or not a PDF. You can still save it with Download.</translation>
    </message>
    <message>
        <source>preview.open_with_default</source>
        <translation>Open with Default Application</translation>
    </message>
    <message>
        <source>preview.open_failed</source>
        <translation>Could Not Open Attachment</translation>
    </message>
    <message>
        <source>preview.open_failed_message</source>
        <translation>No application could be started to show “%1”.</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>Raw</source>
        <translation>Raw</translation>
    </message>
    <message>
        <source>Tree</source>
        <translation>Tree</translation>
    </message>
    <message>
        <source>Find…</source>
        <translation>Find…</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Find</translation>
    </message>
    <message>
        <source>Previous Match</source>
        <translation>Previous Match</translation>
    </message>
    <message>
        <source>Next Match</source>
        <translation>Next Match</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Done</translation>
    </message>
    <message>
        <source>No matches</source>
        <translation>No matches</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 of %2</translation>
    </message>
    <message>
        <source>XML Source</source>
        <translation>XML Source</translation>
    </message>
    <message>
        <source>XML Tree View</source>
        <translation>XML Tree View</translation>
    </message>
    <message>
        <source>Parsing XML...</source>
        <translation>Parsing XML...</translation>
    </message>
    <message>
        <source>XML Parsing Error</source>
        <translation>XML Parsing Error</translation>
    </message>
    <message>
        <source>%1 nodes</source>
        <translation>%1 nodes</translation>
    </message>
    <message>
        <source>The file “%1” couldn’t be opened because it is too large.</source>
        <translation>The file “%1” couldn’t be opened because it is too large.</translation>
    </message>
    <message>
        <source>This file is damaged. Only the part that could be read is shown.</source>
        <translation>This file is damaged. Only the part that could be read is shown.</translation>
    </message>
    <message>
        <source>First error: %1</source>
        <translation>First error: %1</translation>
    </message>
    <message>
        <source>Export Invoice XML…</source>
        <translation>Export Invoice XML…</translation>
    </message>
    <message>
        <source>No e-invoice XML embedded in this PDF</source>
        <translation>No e-invoice XML embedded in this PDF</translation>
    </message>
    <message>
        <source>The PDF is shown as printed; it holds no invoice data.</source>
        <translation>The PDF is shown as printed; it holds no invoice data.</translation>
    </message>
    <message>
        <source>Embedded invoice XML: %1</source>
        <translation>Embedded invoice XML: %1</translation>
    </message>
    <message>
        <source>Unsupported format: ZUGFeRD 1.0</source>
        <translation>Unsupported format: ZUGFeRD 1.0</translation>
    </message>
    <message>
        <source>Not a valid UBL document</source>
        <translation>Not a valid UBL document</translation>
    </message>
    <message>
        <source>no such file</source>
        <translation>no such file</translation>
    </message>
    <message>
        <source>is a folder</source>
        <translation>is a folder</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>not a regular file</translation>
    </message>
    <message>
        <source>cannot be read</source>
        <translation>cannot be read</translation>
    </message>
    <message>
        <source>not UTF-8: %1 detected</source>
        <translation>not UTF-8: %1 detected</translation>
    </message>
    <message>
        <source>not UTF-8: invalid byte sequence at byte %1</source>
        <translation>not UTF-8: invalid byte sequence at byte %1</translation>
    </message>
    <message>
        <source>too large: files of more than %1 MiB are not read</source>
        <translation>too large: files of more than %1 MiB are not read</translation>
    </message>
    <message>
        <source>Line %1, column %2: %3</source>
        <translation>Line %1, column %2: %3</translation>
    </message>
    <message>
        <source>line %1, column %2: %3</source>
        <translation>line %1, column %2: %3</translation>
    </message>
    <message>
        <source>Document is empty</source>
        <translation>Document is empty</translation>
    </message>
    <message>
        <source>findings.checking</source>
        <translation>Checking EN 16931…</translation>
    </message>
    <message>
        <source>findings.meets</source>
        <translation>Meets EN 16931</translation>
    </message>
    <message numerus="yes">
        <source>findings.errors</source>
        <translation>
            <numerusform>%n error</numerusform>
            <numerusform>%n errors</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>findings.warnings</source>
        <translation>
            <numerusform>%n warning</numerusform>
            <numerusform>%n warnings</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>findings.rules_not_checked</source>
        <translation>
            <numerusform>%n rule not checked</numerusform>
            <numerusform>%n rules not checked</numerusform>
        </translation>
    </message>
    <message>
        <source>findings.error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>findings.warning</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>findings.not_checked</source>
        <translation>Not checked</translation>
    </message>
    <message>
        <source>findings.not_checked_message</source>
        <translation>Rule %1 could not be checked: a value it needs cannot be read, such as an amount that is not a number or a date that does not exist. Whether the invoice meets this rule is not known.</translation>
    </message>
    <message>
        <source>findings.not_checked_terms</source>
        <translation>It concerns %1.</translation>
    </message>
    <message>
        <source>findings.status_parts</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>findings.line</source>
        <translation>Line %1</translation>
    </message>
    <message>
        <source>findings.report_title</source>
        <translation>Validation report</translation>
    </message>
    <message>
        <source>findings.list</source>
        <translation>EN 16931 findings</translation>
    </message>
    <message>
        <source>findings.show</source>
        <translation>EN 16931 Findings</translation>
    </message>
    <message>
        <source>findings.copy_all</source>
        <translation>Copy All</translation>
    </message>
    <message>
        <source>findings.column_rule</source>
        <translation>Rule</translation>
    </message>
    <message>
        <source>findings.column_severity</source>
        <translation>Severity</translation>
    </message>
    <message>
        <source>findings.column_line</source>
        <translation>Line</translation>
    </message>
    <message>
        <source>findings.column_message</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>findings.show_in_invoice</source>
        <translation>Show in Invoice</translation>
    </message>
    <message>
        <source>findings.show_in_source</source>
        <translation>Show in XML Source</translation>
    </message>
    <message>
        <source>attachments.list</source>
        <translation>Attachments</translation>
    </message>
    <message>
        <source>Link</source>
        <translation>Link</translation>
    </message>
    <message>
        <source>External document</source>
        <translation>External document</translation>
    </message>
    <message>
        <source>This document is not inside the invoice. It is kept at the address below, which Vellora does not open.</source>
        <translation>This document is not inside the invoice. It is kept at the address below, which Vellora does not open.</translation>
    </message>
    <message>
        <source>File of unknown type</source>
        <translation>File of unknown type</translation>
    </message>
    <message>
        <source>This PDF is damaged. Only the part that could be read is shown.</source>
        <translation>This PDF is damaged. Only the part that could be read is shown.</translation>
    </message>
    <message>
        <source>No e-invoice XML found in the part of this PDF that could be read</source>
        <translation>No e-invoice XML found in the part of this PDF that could be read</translation>
    </message>
    <message>
        <source>The PDF is shown as far as it can be; it gives no invoice data.</source>
        <translation>The PDF is shown as far as it can be; it gives no invoice data.</translation>
    </message>
    <message>
        <source>Searching…</source>
        <translation>Searching…</translation>
    </message>
    <message>
        <source>Only the start of this file is shown. Save it to see all of it.</source>
        <translation>Only the start of this file is shown. Save it to see all of it.</translation>
    </message>
    <message>
        <source>render.invoice</source>
        <translation>Invoice</translation>
    </message>
    <message>
        <source>render.credit_note</source>
        <translation>Credit note</translation>
    </message>
    <message>
        <source>render.references</source>
        <translation>References</translation>
    </message>
    <message>
        <source>render.notes</source>
        <translation>Notes</translation>
    </message>
    <message>
        <source>render.allowances_charges</source>
        <translation>Allowances and charges</translation>
    </message>
    <message>
        <source>render.kind</source>
        <translation>Kind</translation>
    </message>
    <message>
        <source>render.reason</source>
        <translation>Reason</translation>
    </message>
    <message>
        <source>render.base_amount</source>
        <translation>Base amount</translation>
    </message>
    <message>
        <source>render.percentage</source>
        <translation>Percentage</translation>
    </message>
    <message>
        <source>render.vat</source>
        <translation>VAT</translation>
    </message>
    <message>
        <source>render.amount</source>
        <translation>Amount</translation>
    </message>
    <message>
        <source>render.vat_category</source>
        <translation>VAT category</translation>
    </message>
    <message>
        <source>render.vat_rate</source>
        <translation>VAT rate</translation>
    </message>
    <message>
        <source>render.taxable_amount</source>
        <translation>Taxable amount</translation>
    </message>
    <message>
        <source>render.vat_amount</source>
        <translation>VAT amount</translation>
    </message>
    <message>
        <source>render.amount_credited</source>
        <translation>Amount credited</translation>
    </message>
    <message>
        <source>render.account</source>
        <translation>Account</translation>
    </message>
    <message>
        <source>render.account_name</source>
        <translation>Account name</translation>
    </message>
    <message>
        <source>render.code_account</source>
        <translation>The payment codes are made for this account.</translation>
    </message>
    <message>
        <source>render.pick_account</source>
        <translation>Payment Code for Account</translation>
    </message>
    <message>
        <source>render.payment</source>
        <translation>Payment</translation>
    </message>
    <message>
        <source>render.attachment</source>
        <translation>Attachment</translation>
    </message>
    <message>
        <source>render.more_terms</source>
        <translation>Further details</translation>
    </message>
    <message>
        <source>render.other_data</source>
        <translation>Other data in the file</translation>
    </message>
    <message>
        <source>render.position</source>
        <translation>Pos.</translation>
    </message>
    <message>
        <source>render.item</source>
        <translation>Item</translation>
    </message>
    <message>
        <source>render.quantity</source>
        <translation>Quantity</translation>
    </message>
    <message>
        <source>render.unit_price</source>
        <translation>Unit price</translation>
    </message>
    <message>
        <source>render.net_amount</source>
        <translation>Net amount</translation>
    </message>
    <message>
        <source>render.page_of</source>
        <translation>Page %1 of %2</translation>
    </message>
    <message>
        <source>render.validation_result</source>
        <translation>Result</translation>
    </message>
    <message>
        <source>render.no_invoice</source>
        <translation>The file holds no invoice that can be shown</translation>
    </message>
    <message>
        <source>commandline.export_pdf</source>
        <translation>Write the rendering of FILE as PDF to OUT.pdf, without a window.</translation>
    </message>
    <message>
        <source>commandline.export_pdf_value</source>
        <translation>OUT.pdf</translation>
    </message>
    <message>
        <source>commandline.export_pdf_one_file</source>
        <translation>--export-pdf takes exactly one file</translation>
    </message>
    <message>
        <source>render.find</source>
        <translation>Find…</translation>
    </message>
    <message>
        <source>render.copy</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>render.copy_value</source>
        <translation>Copy Value</translation>
    </message>
    <message>
        <source>render.select_all</source>
        <translation>Select All</translation>
    </message>
    <message>
        <source>render.zoom_in</source>
        <translation>Zoom In</translation>
    </message>
    <message>
        <source>render.zoom_out</source>
        <translation>Zoom Out</translation>
    </message>
    <message>
        <source>render.actual_size</source>
        <translation>Actual Size</translation>
    </message>
    <message>
        <source>render.fit_width</source>
        <translation>Fit Width</translation>
    </message>
    <message>
        <source>render.find_next</source>
        <translation>Find Next</translation>
    </message>
    <message>
        <source>render.find_previous</source>
        <translation>Find Previous</translation>
    </message>
    <message>
        <source>render.print</source>
        <translation>Print…</translation>
    </message>
    <message>
        <source>render.print_preview</source>
        <translation>Print Preview…</translation>
    </message>
    <message>
        <source>render.export_pdf</source>
        <translation>Export as PDF…</translation>
    </message>
    <message>
        <source>render.show_term_ids</source>
        <translation>Show Business Term Numbers</translation>
    </message>
    <message>
        <source>render.export_failed</source>
        <translation>The PDF could not be written</translation>
    </message>
    <message>
        <source>render.times</source>
        <translation>%1 times</translation>
    </message>
    <message>
        <source>render.page</source>
        <translation>Page %1</translation>
    </message>
    <message>
        <source>render.invoice_numbered</source>
        <translation>Invoice %1</translation>
    </message>
    <message>
        <source>render.credit_note_numbered</source>
        <translation>Credit note %1</translation>
    </message>
    <message>
        <source>render.cut</source>
        <translation>%1 more characters in the XML source</translation>
    </message>
</context>
<context>
    <name>Codes</name>
    <message>
        <source>piece</source>
        <translation>piece</translation>
    </message>
    <message>
        <source>one</source>
        <translation>one</translation>
    </message>
    <message>
        <source>each</source>
        <translation>each</translation>
    </message>
    <message>
        <source>Piece</source>
        <translation>Piece</translation>
    </message>
    <message>
        <source>month</source>
        <translation>month</translation>
    </message>
    <message>
        <source>kilowatt hour</source>
        <translation>kilowatt hour</translation>
    </message>
    <message>
        <source>day</source>
        <translation>day</translation>
    </message>
    <message>
        <source>litre</source>
        <translation>litre</translation>
    </message>
    <message>
        <source>metre</source>
        <translation>metre</translation>
    </message>
    <message>
        <source>number of articles</source>
        <translation>number of articles</translation>
    </message>
    <message>
        <source>hour</source>
        <translation>hour</translation>
    </message>
    <message>
        <source>cubic metre</source>
        <translation>cubic metre</translation>
    </message>
    <message>
        <source>kilowatt</source>
        <translation>kilowatt</translation>
    </message>
    <message>
        <source>kilogram</source>
        <translation>kilogram</translation>
    </message>
    <message>
        <source>tonne (metric ton)</source>
        <translation>tonne (metric ton)</translation>
    </message>
    <message>
        <source>square metre</source>
        <translation>square metre</translation>
    </message>
    <message>
        <source>Box</source>
        <translation>Box</translation>
    </message>
    <message>
        <source>year</source>
        <translation>year</translation>
    </message>
    <message>
        <source>lump sum</source>
        <translation>lump sum</translation>
    </message>
    <message>
        <source>set</source>
        <translation>set</translation>
    </message>
    <message>
        <source>minute [unit of time]</source>
        <translation>minute [unit of time]</translation>
    </message>
    <message>
        <source>week</source>
        <translation>week</translation>
    </message>
    <message>
        <source>kilometre</source>
        <translation>kilometre</translation>
    </message>
    <message>
        <source>Commercial invoice</source>
        <translation>Commercial invoice</translation>
    </message>
    <message>
        <source>Credit note</source>
        <translation>Credit note</translation>
    </message>
    <message>
        <source>Corrected invoice</source>
        <translation>Corrected invoice</translation>
    </message>
    <message>
        <source>Self-billed invoice</source>
        <translation>Self-billed invoice</translation>
    </message>
    <message>
        <source>Partial invoice</source>
        <translation>Partial invoice</translation>
    </message>
    <message>
        <source>Self billed credit note</source>
        <translation>Self billed credit note</translation>
    </message>
    <message>
        <source>Tax invoice</source>
        <translation>Tax invoice</translation>
    </message>
    <message>
        <source>Instrument not defined</source>
        <translation>Instrument not defined</translation>
    </message>
    <message>
        <source>In cash</source>
        <translation>In cash</translation>
    </message>
    <message>
        <source>Cheque</source>
        <translation>Cheque</translation>
    </message>
    <message>
        <source>Credit transfer</source>
        <translation>Credit transfer</translation>
    </message>
    <message>
        <source>Debit transfer</source>
        <translation>Debit transfer</translation>
    </message>
    <message>
        <source>Payment to bank account</source>
        <translation>Payment to bank account</translation>
    </message>
    <message>
        <source>Bank card</source>
        <translation>Bank card</translation>
    </message>
    <message>
        <source>Direct debit</source>
        <translation>Direct debit</translation>
    </message>
    <message>
        <source>Standing agreement</source>
        <translation>Standing agreement</translation>
    </message>
    <message>
        <source>SEPA credit transfer</source>
        <translation>SEPA credit transfer</translation>
    </message>
    <message>
        <source>SEPA direct debit</source>
        <translation>SEPA direct debit</translation>
    </message>
    <message>
        <source>Mutually defined</source>
        <translation>Mutually defined</translation>
    </message>
    <message>
        <source>Standard rate</source>
        <translation>Standard rate</translation>
    </message>
    <message>
        <source>Zero rated goods</source>
        <translation>Zero rated goods</translation>
    </message>
    <message>
        <source>Exempt from tax</source>
        <translation>Exempt from tax</translation>
    </message>
    <message>
        <source>VAT Reverse Charge</source>
        <translation>VAT Reverse Charge</translation>
    </message>
    <message>
        <source>VAT exempt for EEA intra-community supply of goods and services</source>
        <translation>VAT exempt for EEA intra-community supply of goods and services</translation>
    </message>
    <message>
        <source>Free export item, tax not charged</source>
        <translation>Free export item, tax not charged</translation>
    </message>
    <message>
        <source>Services outside scope of tax</source>
        <translation>Services outside scope of tax</translation>
    </message>
    <message>
        <source>General information</source>
        <translation>General information</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>Regulatory information</source>
        <translation>Regulatory information</translation>
    </message>
    <message>
        <source>Price conditions</source>
        <translation>Price conditions</translation>
    </message>
    <message>
        <source>Supplier remarks</source>
        <translation>Supplier remarks</translation>
    </message>
    <message>
        <source>Payment information</source>
        <translation>Payment information</translation>
    </message>
    <message>
        <source>Payment detail/remittance information</source>
        <translation>Payment detail/remittance information</translation>
    </message>
    <message>
        <source>Tax declaration</source>
        <translation>Tax declaration</translation>
    </message>
    <message>
        <source>Discount</source>
        <translation>Discount</translation>
    </message>
    <message>
        <source>Special rebate</source>
        <translation>Special rebate</translation>
    </message>
    <message>
        <source>Freight service</source>
        <translation>Freight service</translation>
    </message>
    <message>
        <source>Other services</source>
        <translation>Other services</translation>
    </message>
    <message>
        <source>Invoice document issue date time</source>
        <translation>Invoice document issue date time</translation>
    </message>
    <message>
        <source>Delivery date/time, actual</source>
        <translation>Delivery date/time, actual</translation>
    </message>
    <message>
        <source>Paid to date</source>
        <translation>Paid to date</translation>
    </message>
    <message>
        <source>EAN Location Code</source>
        <translation>EAN Location Code</translation>
    </message>
    <message>
        <source>Electronic mail (SMPT)</source>
        <translation>Electronic mail (SMPT)</translation>
    </message>
    <message>
        <source>GTIN - Global Trade Item Number</source>
        <translation>GTIN - Global Trade Item Number</translation>
    </message>
    <message>
        <source>German Leitweg ID</source>
        <translation>German Leitweg ID</translation>
    </message>
    <message>
        <source>National e-Invoicing Framework</source>
        <translation>National e-Invoicing Framework</translation>
    </message>
    <message>
        <source>Singapore UEN identifier</source>
        <translation>Singapore UEN identifier</translation>
    </message>
    <message>
        <source>Singapore Nationwide E-lnvoice Framework</source>
        <translation>Singapore Nationwide E-lnvoice Framework</translation>
    </message>
    <message>
        <source>Australian Business Number (ABN) Scheme</source>
        <translation>Australian Business Number (ABN) Scheme</translation>
    </message>
    <message>
        <source>Data Universal Numbering System (D-U-N-S Number)</source>
        <translation>Data Universal Numbering System (D-U-N-S Number)</translation>
    </message>
    <message>
        <source>UAE Tax Identification Number (TIN)</source>
        <translation>UAE Tax Identification Number (TIN)</translation>
    </message>
    <message>
        <source>Standard Company Code</source>
        <translation>Standard Company Code</translation>
    </message>
    <message>
        <source>Corporate Number of The Social Security and Tax Number System</source>
        <translation>Corporate Number of The Social Security and Tax Number System</translation>
    </message>
    <message>
        <source>Serbia VAT number</source>
        <translation>Serbia VAT number</translation>
    </message>
    <message>
        <source>Greece VAT number</source>
        <translation>Greece VAT number</translation>
    </message>
    <message>
        <source>Oman Value Added Tax Identification Number (VATIN)</source>
        <translation>Oman Value Added Tax Identification Number (VATIN)</translation>
    </message>
    <message>
        <source>European Business Identifier (EBID)</source>
        <translation>European Business Identifier (EBID)</translation>
    </message>
    <message>
        <source>Numéro d'identification suisse des enterprises (IDE), Swiss Unique Business Identification Number (UIDB)</source>
        <translation>Numéro d'identification suisse des enterprises (IDE), Swiss Unique Business Identification Number (UIDB)</translation>
    </message>
    <message>
        <source>File Transfer Protocol</source>
        <translation>File Transfer Protocol</translation>
    </message>
    <message>
        <source>Norwegian Telecommunications Authority's, NTA'S, EDI, identifier scheme (EDIRA compliant)</source>
        <translation>Norwegian Telecommunications Authority's, NTA'S, EDI, identifier scheme (EDIRA compliant)</translation>
    </message>
    <message>
        <source>Vereniging van Kamers van Koophandel en Fabrieken in Nederland (Association of Chambers of Commerce and Industry in the Netherlands), Scheme (EDIRA compliant)</source>
        <translation>Vereniging van Kamers van Koophandel en Fabrieken in Nederland (Association of Chambers of Commerce and Industry in the Netherlands), Scheme (EDIRA compliant)</translation>
    </message>
</context>
</TS>
