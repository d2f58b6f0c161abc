-- The accounting module and its programs. In messages/tr/0.tsv a program's name is 12000 plus its number.
-- Program 266 has no window: it holds the rights on journal vouchers, wherever they are written from. Nor has 314:
-- its add right lets a user lock journal vouchers against others.
INSERT INTO MODUL VALUES (12, 12) ON CONFLICT DO NOTHING;

INSERT INTO PROGRAM
SELECT 12, number, 12000 + number FROM unnest(ARRAY[
    1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 21, 22, 23, 24, 25, 26, 27, 28, 30, 31, 32,
    33, 34, 35, 36, 100, 104, 106, 110, 112, 114, 116, 122, 124, 140, 144, 146, 148, 208, 220, 222, 223, 224, 225,
    226, 227, 228, 230, 232, 233, 234, 235, 236, 237, 238, 239, 240, 241, 242, 243, 244, 245, 246, 247, 248, 249,
    250, 251, 252, 253, 254, 255, 256, 259, 260, 261, 262, 263, 264, 265, 266, 267, 268, 269, 270, 271, 272, 273, 274,
    275, 276, 277, 278, 279, 280, 282, 283, 284, 285, 286, 287, 288, 289, 290, 291, 292, 293, 294, 295, 296, 297,
    298, 299, 301, 302, 303, 304, 305, 309, 314, 315, 316, 319, 320, 999
]) number
ON CONFLICT DO NOTHING;
