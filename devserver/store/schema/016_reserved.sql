-- Reserved: another branch's store version takes this number; this file goes at merge.
SELECT 1;
