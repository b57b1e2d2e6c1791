#!/usr/bin/env python3
"""Writes the 1.x account fixtures of the importer tests: one account in the "vnk" layout
(QKFimbo1AccountImporter.h), as an XML and as a binary property list."""
import datetime
import pathlib
import plistlib

here = pathlib.Path(__file__).resolve().parent

account = {
    "QKDatabaseVersionKey": 59,
    "addressBook": {"contacts": [
        {"name": "Dvořák a syn", "isForeignEntity": False, "usesDefaultSale": False, "defaultSalePercentage": "0"},
        {"name": "Zelený s.r.o.", "isForeignEntity": False, "usesDefaultSale": False, "defaultSalePercentage": "0"},
    ]},
    "invoices": {"sentInvoices": [
        {"itemID": "", "documentNumber": "2019001", "text": "Konzultace", "year": 2019, "paymentType": 0,
         "cancelAmount": "0", "cancelVAT": "0", "advanceBills": [], "customFieldValues": [],
         "sentDate": datetime.datetime(2019, 3, 12), "contact": {"name": "Dvořák a syn"},
         "items": [
             {"index": 0, "text": "Hodina práce", "unitCount": "1.5", "unitPrice": "800.10", "VATPercentage": "21",
              "unitPriceType": 0, "excludeFromVATSummary": False, "isInvestment": False},
             {"index": 1, "text": "Cestovné", "unitCount": "1", "unitPrice": "350", "VATPercentage": "15",
              "unitPriceType": 0, "excludeFromVATSummary": False, "isInvestment": False},
         ]},
        {"itemID": "", "documentNumber": "2019002", "text": "Licence", "year": 2019, "paymentType": 0,
         "cancelAmount": "0", "cancelVAT": "0", "advanceBills": [], "customFieldValues": [],
         "sentDate": datetime.datetime(2019, 4, 1), "items": []},
    ]},
}

(here / "Fimbo1Account.vnk").write_bytes(plistlib.dumps(account, fmt=plistlib.FMT_XML))
(here / "Fimbo1AccountBinary.vnk").write_bytes(plistlib.dumps(account, fmt=plistlib.FMT_BINARY))
